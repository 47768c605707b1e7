// The program's registered dialog templates.
#include "core/DialogTemplate.h"

#include <map>
#include <mutex>

namespace {
struct TemplateTable {
    std::mutex mutex;
    std::map<UINT, const DialogTemplate*> templates;
};

TemplateTable& GetTemplateTable()
{
    static TemplateTable table;
    return table;
}
} // namespace

void AfxRegisterDialogTemplate(const DialogTemplate* pTemplate)
{
    TemplateTable& table = GetTemplateTable();
    std::lock_guard lock(table.mutex);
    table.templates[pTemplate->nID] = pTemplate;
}

const DialogTemplate* AfxFindDialogTemplate(UINT nID)
{
    TemplateTable& table = GetTemplateTable();
    std::lock_guard lock(table.mutex);
    auto it = table.templates.find(nID);
    return it == table.templates.end() ? nullptr : it->second;
}
