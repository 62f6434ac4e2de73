#pragma once
// The search index kept in step with the button store. It is built from the
// store's document in memory the first time it is asked for; from then on the
// store tells it of every section that an edit changes (the commands, the
// property dialog) and of every time it reads the file anew (a change by hand
// or by another program, seen by its check of the file), and the next look
// brings the index up to date: the changed slots, or everything after a new
// reading. No file is read for it but through the store.

#include "button_index.h"
#include "ini_file_manager.h"

#include <set>
#include <utility>

class clsButtonStoreIndex : private clsIniFileManager::Watcher {
public:
    // Watches `store` until destroyed; `store` must outlive it.
    explicit clsButtonStoreIndex(clsIniFileManager& store);
    ~clsButtonStoreIndex();
    clsButtonStoreIndex(const clsButtonStoreIndex&) = delete;
    clsButtonStoreIndex& operator=(const clsButtonStoreIndex&) = delete;

    // The index of the buttons the store holds now. The store looks at its
    // file once here, as each command's first call does.
    const ButtonIndex& Current();

    // The index as the last look left it.
    const ButtonIndex& Index() const { return index_; }
    // How many times the whole store was indexed (the first build included).
    int Builds() const { return builds_; }

private:
    void SectionChanged(const std::wstring& section) override;
    void DocumentReread() override;
    void IndexEverything();
    void IndexSlot(ButtonPlace place);

    clsIniFileManager& store_;
    ButtonIndex index_;
    bool wholeStore_ = true; // everything is to be read, as at first
    std::set<std::pair<int, int>> changed_;
    int builds_ = 0;
};

// The place a button-store section name gives ("03_11": page 3, slot 11),
// blanks around it allowed as the store's lookups allow them; false for any
// other name.
bool ParseShellDataSection(const std::wstring& section, ButtonPlace& place);
