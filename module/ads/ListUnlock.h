#pragma once
// The one unlock walk of the theme and the transition lists: items with an `id`,
// their list entries at the same positions, a store of unlock keys and the
// list's way of showing an item.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Controls.h"
#include "module/editor/ThemeLists.h"

namespace pulsereel {

namespace list_unlock {

inline void ShowButtons(const Handle<GameObject>& entry, bool unlockShown, bool selectShown) {
    if (!entry) return;
    Handle<ThemeButtons> buttons = entry->GetComponent<ThemeButtons>();
    if (!buttons) return;
    if (buttons->UnLockButtonTransaction) buttons->UnLockButtonTransaction->gameObject().SetActive(unlockShown);
    if (buttons->TransactionButton) buttons->TransactionButton->gameObject().SetActive(selectShown);
}

inline Handle<GameObject> EntryAt(const std::vector<Handle<GameObject>>& entries, std::size_t index) {
    return index < entries.size() ? entries[index] : Handle<GameObject>{};
}

/// Normal mode: stores `number` and shows every item with that id unlocked and applied.
/// Unlock-all mode: stores every item, takes both buttons off every entry and applies the
/// item at position `number`.
template <class Item>
void Unlock(const std::vector<Item>& items, const std::vector<Handle<GameObject>>& entries, int number, bool unlockAll,
            const std::function<void(int)>& store, const std::function<void(const Item&, Handle<GameObject>)>& apply) {
    if (!unlockAll) {
        store(number);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].id != number) continue;
            ShowButtons(EntryAt(entries, i), false, true);
            apply(items[i], EntryAt(entries, i));
        }
        return;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        store(items[i].id);
        ShowButtons(EntryAt(entries, i), false, false);
    }
    if (number < 0 || static_cast<std::size_t>(number) >= items.size()) {
        Log::Warning("Nothing at position " + std::to_string(number) + " of the list to show");
        return;
    }
    apply(items[static_cast<std::size_t>(number)], EntryAt(entries, static_cast<std::size_t>(number)));
}

}  // namespace list_unlock

}  // namespace pulsereel
