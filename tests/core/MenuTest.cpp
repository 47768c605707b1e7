// The system menu's items: inserted before another, checked, greyed, and a group of radio items.
#include "core/Menu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds one menu in the fixture and checks the order of its items, their check and grey states,
// and a radio group. The fixture makes the menu anew for each test, so changes made by one test
// never reach another. Within a test the calls build on each other, and their order matters.
// kNotThere has all bits set and is the state expected for an id the menu lacks.
constexpr UINT kNotThere = static_cast<UINT>(-1);

class MenuTest : public testing::Test {
protected:
    // Each insertion names 0x10, so it lands right before About and after the earlier insertions.
    // The indexes end up as 0 Close, 1 separator, 2 "Every row", 3 separator, 4 to 6 the previews,
    // 7 separator, 8 About.
    void SetUp() override
    {
        menu.AppendMenu(MF_STRING, 0xF060, "Close");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, 0x10, "About");
        menu.InsertMenu(0x10, MF_STRING, 0x20, "Every row");
        menu.InsertMenu(0x10, MF_SEPARATOR);
        for (UINT nID : {0x30U, 0x40U, 0x50U})
            menu.InsertMenu(0x10, MF_STRING, nID, "Preview");
        menu.InsertMenu(0x10, MF_SEPARATOR);
    }

    std::vector<UINT_PTR> Ids() const
    {
        std::vector<UINT_PTR> ids;
        for (const MenuItem& item : menu.GetItems())
            ids.push_back(item.nFlags & MF_SEPARATOR ? 0 : item.nID);
        return ids;
    }

    CMenu menu;
};

TEST_F(MenuTest, Insert_PutsItemsBeforeTheOneNamedInTheOrderInserted)
{
    EXPECT_EQ(Ids(), (std::vector<UINT_PTR>{0xF060, 0, 0x20, 0, 0x30, 0x40, 0x50, 0, 0x10}));
    menu.InsertMenu(0x99, MF_STRING, 0x60, "Last");
    EXPECT_EQ(Ids().back(), 0x60U) << "before an item that is not there: at the end";
}

TEST_F(MenuTest, States_AreSetOneByOneAndReportTheOldOne)
{
    // For the item 0x20 each row starts from the state the row before left, so rows can't be
    // reordered alone.
    struct Step {
        UINT nID;
        bool bCheck;  // else grey
        UINT nFlags;
        UINT nBefore;
        UINT nAfter;
        const char* pszWhy;
    } steps[] = {
        {0x20, true, MF_CHECKED, MF_UNCHECKED, MF_CHECKED, "checked"},
        {0x20, false, MF_GRAYED, MF_CHECKED, MF_CHECKED | MF_GRAYED, "greyed and still checked"},
        {0x20, true, MF_UNCHECKED, MF_CHECKED | MF_GRAYED, MF_GRAYED, "cleared and still grey"},
        {0x20, false, MF_ENABLED, MF_GRAYED, 0, "enabled again"},
        {0x77, true, MF_CHECKED, kNotThere, kNotThere, "no such item"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszWhy);
        const UINT nBefore = step.bCheck ? menu.CheckMenuItem(step.nID, step.nFlags) : menu.EnableMenuItem(step.nID, step.nFlags);
        EXPECT_EQ(nBefore, step.nBefore);
        EXPECT_EQ(menu.GetMenuState(step.nID, MF_BYCOMMAND), step.nAfter);
    }
    // Index 2 is 0x20, whose check was cleared again by the third step, yet the flag stays set.
    // Index 8 is About, which was never checked.
    EXPECT_TRUE(menu.GetItems()[2].bCheckItem) << "shown as a check item from then on";
    EXPECT_FALSE(menu.GetItems()[8].bCheckItem);
}

TEST_F(MenuTest, RadioItems_HaveOneCheckedAmongThemAndNoneElsewhere)
{
    ASSERT_TRUE(menu.CheckMenuRadioItem(0x30, 0x50, 0x40, MF_BYCOMMAND));
    // The second call must clear the check the first put on 0x40.
    ASSERT_TRUE(menu.CheckMenuRadioItem(0x30, 0x50, 0x50, MF_BYCOMMAND));
    EXPECT_EQ(menu.GetMenuState(0x30, MF_BYCOMMAND), MFT_RADIOCHECK);
    EXPECT_EQ(menu.GetMenuState(0x40, MF_BYCOMMAND), MFT_RADIOCHECK);
    EXPECT_EQ(menu.GetMenuState(0x50, MF_BYCOMMAND), MFT_RADIOCHECK | MF_CHECKED);
    EXPECT_EQ(menu.GetMenuState(0x20, MF_BYCOMMAND), 0U) << "outside the group";
    EXPECT_FALSE(menu.CheckMenuRadioItem(0x30, 0x50, 0x20, MF_BYCOMMAND)) << "an item outside the group";
    EXPECT_EQ(menu.GetMenuState(0x50, MF_BYCOMMAND), MFT_RADIOCHECK | MF_CHECKED) << "and nothing changed";
}

} // namespace
