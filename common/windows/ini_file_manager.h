#pragma once
// Access to one INI file. Names and values are wide strings here and ANSI code
// page bytes in the file, which reads as the Windows profile routines read it
// (IniDocument).
//
// The file is the master copy. It is read when first used and read again
// whenever it has changed on disk since (size, time or identity), so a change
// made by hand between two calls is seen. Every change is saved at once, or,
// inside a Batch, once when the batch ends. A save writes "<file>.tmp" beside
// the file, flushes it and moves it over the file in one step, so that a crash
// or a power loss at any instant leaves the old file or the new one, never a
// mix; the file as it was before the save stays as "<file>.bak". A save that
// cannot be made (a read-only file, a full disk, a file another program holds
// without write sharing, a file that could not be read) changes nothing on
// disk and drops the unsaved change: the next call reads the file again.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class clsIniFileManager {
public:
    clsIniFileManager();
    explicit clsIniFileManager(std::wstring iniFileName);
    ~clsIniFileManager();
    // A copy is bound to the same file and reads it for itself.
    clsIniFileManager(const clsIniFileManager& other);
    clsIniFileManager& operator=(const clsIniFileManager& other);

    // The three writes give non-zero when the change is saved (inside a batch:
    // made, and saved when the batch ends), 0 when it cannot be.
    int SaveSetting(const std::wstring& Section, const std::wstring& Entry,
                    const std::wstring& WriteData) const;
    // The stored value, or `perValue` when the key is missing; at most 1023
    // bytes of the code page.
    std::wstring GetSetting(const std::wstring& Section, const std::wstring& Entry,
                            const std::wstring& perValue = std::wstring()) const;
    int DelEntry(const std::wstring& Section, const std::wstring& Entry) const;
    int DelSection(const std::wstring& Section) const;
    // Every section name, and every key name of a section, however many.
    std::vector<std::wstring> GetSections() const;
    std::vector<std::wstring> GetEntries(const std::wstring& Section) const;

    const std::wstring& IniFileName() const { return strIniFileName; }
    void IniFileName(std::wstring iniFileName);

    static constexpr size_t BufferSize = 1024;

    // Groups calls into one: the file is looked at once, when the outermost
    // batch begins, and what the calls changed is saved once, when it ends.
    class Batch {
    public:
        explicit Batch(const clsIniFileManager& ini);
        ~Batch(); // saves what Save() was not called for
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Ends the batch. True when what was changed is saved, or nothing was;
        // inside an outer batch true as well, as that one saves.
        bool Save();

    private:
        const clsIniFileManager* ini_;
    };

    // The Windows error code of the last save that failed, 0 after one that
    // worked.
    unsigned long LastSaveError() const;

    std::wstring BackupFileName() const { return strIniFileName + L".bak"; }
    std::wstring TemporaryFileName() const { return strIniFileName + L".tmp"; }
    // Puts the backup in the file's place when the file is missing or empty
    // and the backup is not. True when it did.
    bool RestoreFromBackup() const;

    // Told of every change of the document this manager holds, so that what
    // is derived from it can follow without reading the file: a section that
    // an edit through this manager changed (a key written or deleted, the
    // section deleted), told when the edit is made, before its save; and the
    // document read anew from the file (it changed on disk, or a save failed
    // and dropped its change), after which anything may differ. A watcher is
    // told from inside the manager's calls and must not call it back.
    class Watcher {
    public:
        virtual void SectionChanged(const std::wstring& section) = 0;
        virtual void DocumentReread() = 0;

    protected:
        ~Watcher() = default;
    };
    // One watcher at a time; null stops it. A copy of the manager has none.
    void SetWatcher(Watcher* watcher) { watcher_ = watcher; }

    // Runs before every save that writes the file (a batch that changed
    // nothing writes nothing and does not run it). Whatever it does, the save
    // goes ahead. A copy of the manager does not take it along.
    void BeforeSave(std::function<void()> hook) { beforeSave_ = std::move(hook); }
    // The next call reads the file again, whatever its identity says: for a
    // file that something other than this manager put in place.
    void ReadAgain() const;

private:
    struct State;
    void Begin() const;
    bool End() const;
    template <typename Edit> int Change(const std::wstring& section, Edit edit) const;

    std::wstring strIniFileName;
    std::unique_ptr<State> state_;
    Watcher* watcher_ = nullptr;
    std::function<void()> beforeSave_;
};
