// A card: born face up and blank, Flip toggles whatever non-zero value the flag holds.
#include "cards/Card.h"

#include <gtest/gtest.h>

TEST(Card, New_IsFaceUpBlankWithoutPairOrRectangle)
{
    CCard card;
    EXPECT_EQ(card.m_nPair, 0);
    EXPECT_EQ(card.m_bFaceUp, TRUE);
    EXPECT_EQ(card.m_rect, RECT{});
    EXPECT_TRUE(card.GetText().IsEmpty());

    card.SetText("neko");
    card.m_nPair = 3;
    card.m_bFaceUp = FALSE;
    card.m_rect = RECT{1, 2, 3, 4};
    card.Reset();
    EXPECT_EQ(card.m_nPair, 0);
    EXPECT_EQ(card.m_bFaceUp, TRUE);
    EXPECT_EQ(card.m_rect, RECT{});
    EXPECT_TRUE(card.GetText().IsEmpty()) << "Reset clears the text as well";
}

TEST(Card, Flip_TogglesBetweenFaceDownAndFaceUp)
{
    struct Case {
        BOOL bBefore;
        BOOL bAfter;
        const char* why;
    } cases[] = {
        {FALSE, TRUE, "face down turns up"},
        {TRUE, FALSE, "face up turns down"},
        {5, FALSE, "any non-zero value counts as face up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CCard card;
        card.m_bFaceUp = c.bBefore;
        card.Flip();
        EXPECT_EQ(card.m_bFaceUp, c.bAfter);
        card.Flip();
        EXPECT_EQ(card.m_bFaceUp, c.bAfter ? FALSE : TRUE) << "a second flip turns it back";
    }
}
