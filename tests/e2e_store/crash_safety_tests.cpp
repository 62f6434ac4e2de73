// The launcher killed at random instants while it saves, as a crash or the
// task manager would end it: every record of the store and the page list must
// afterwards be whole, the one being saved either as it was or as it was to
// become.

#include "store_fixture.h"

#include "desktop.h"
#include "folder_watch.h"
#include "ini_document.h"
#include "use_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <numeric>
#include <random>
#include <thread>

using namespace e2e;
using namespace store;
using Clock = std::chrono::steady_clock;

namespace {

class CrashSafety : public StoreTest {
protected:
    bool Exists(const std::wstring& file) const {
        return GetFileAttributesW(folder.PathOf(file).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    std::string Stored() const { return folder.ReadBytes(L"ShellData.ini"); }
    // Pastes `record` over a slot of page 0 by the button menu; returns as
    // soon as the paste's key has been sent.
    void Paste(int slot, const Record& record) {
        use::SetClipboardBytes(ClipboardText(record));
        OpenButtonMenu(slot % 10, slot / 10);
        SendKeyNow('P');
    }
    static void SendKeyNow(WORD key) {
        INPUT inputs[2] = {};
        for (INPUT& input : inputs) {
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
        }
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, inputs, sizeof(INPUT));
    }

    struct PasteTiming {
        Clock::duration untilSaving{}; // from the paste's key to its save's temporary file
        Clock::duration saving{};      // until the file is in its place
    };
    // How long a paste into the full store takes, learnt from pastes that
    // are let finish; the second start draws from the icon cache, as the
    // kills' starts do.
    PasteTiming TimeOfAPaste(Records& expected) {
        PasteTiming timing;
        for (int run = 0; run < 2; ++run) {
            StartQuickly();
            Record record = MakeRecord(0, run, "-timed");
            FolderWatch watch(folder.Path());
            Paste(run, record);
            auto start = Clock::now();
            EXPECT_TRUE(watch.WaitFor(L"ShellData.ini.tmp", FILE_ACTION_ADDED, 30s));
            auto saving = Clock::now();
            timing.untilSaving = saving - start;
            EXPECT_TRUE(watch.WaitFor(L"ShellData.ini.tmp", FILE_ACTION_RENAMED_OLD_NAME, 30s));
            timing.saving = Clock::now() - saving;
            expected[Section(0, run)] = record;
            launcher.Kill();
        }
        return timing;
    }
};

std::wstring PageIndexLines(const std::vector<int>& ids) {
    std::wstring text = L"[PageIndex]\n";
    for (size_t position = 0; position < ids.size(); ++position) {
        wchar_t line[16];
        wsprintfW(line, L"%02d=%02d\n", static_cast<int>(position), ids[position]);
        text += line;
    }
    return text;
}

std::vector<int> StoredPageIds(const std::string& settingsBytes) {
    IniDocument settings(settingsBytes);
    std::vector<int> ids;
    for (int position = 0; position < 100; ++position) {
        char key[4];
        wsprintfA(key, "%02d", position);
        ids.push_back(std::atoi(settings.Value("PageIndex", key, "-1").c_str()));
    }
    return ids;
}

} // namespace

// Two series of 100 kills with seeds of their own, which run side by side.
class KillsDuringSaves : public CrashSafety, public ::testing::WithParamInterface<unsigned> {};

// 100 pages of 100 buttons (about 6 MB). Each start pastes a new button over
// one of page 0 and is killed at a random instant between the paste's key and
// a little after the end of its save as timed beforehand; every second kill
// comes at a random instant of the save itself, which it watches for. The
// file left behind is checked while the next start gets going.
TEST_P(KillsDuringSaves, OfAFullStoreLoseNothing) {
    constexpr int Kills = 100;
    Records expected = FullStore(100, 100);
    folder.WriteText(L"Kobachi.ini", SavedSettings(L"ButtonX=10\nButtonY=10\nPageNum=100\n"));
    folder.WriteBytes(L"ShellData.ini", StoreBytes(expected));
    const PasteTiming timing = TimeOfAPaste(expected);
    const auto window = (timing.untilSaving + timing.saving) * 6 / 5;
    std::printf("a paste's save starts %lld ms after its key and ends within %lld ms\n",
                static_cast<long long>(timing.untilSaving / std::chrono::milliseconds(1)),
                static_cast<long long>(timing.saving / std::chrono::milliseconds(1)));
    std::mt19937 random(GetParam());
    auto anyTime = [&](Clock::duration upTo) {
        return Clock::duration(static_cast<Clock::rep>(random() % (upTo.count() + 1)));
    };
    int inTheSave = 0;
    int tookNew = 0;
    std::future<void> checking;
    for (int kill = 0; kill < Kills; ++kill) {
        StartQuickly();
        if (checking.valid())
            checking.get();
        if (HasFatalFailure())
            return;
        int slot = static_cast<int>(random() % 100);
        std::string section = Section(0, slot);
        Record before = expected[section];
        Record after = MakeRecord(0, slot, "-paste" + std::to_string(kill));
        FolderWatch watch(folder.Path());
        Paste(slot, after);
        if (kill % 2 == 0) {
            std::this_thread::sleep_for(anyTime(window));
        } else {
            watch.WaitFor(L"ShellData.ini.tmp", FILE_ACTION_ADDED, window * 3);
            std::this_thread::sleep_for(anyTime(std::max<Clock::duration>(timing.saving, 10ms)));
        }
        if (Exists(L"ShellData.ini.tmp"))
            ++inTheSave;
        launcher.Kill();
        checking =
            std::async(std::launch::async, [&, kill, section, before, after, bytes = Stored()] {
                bool took = false;
                Check check = CheckStore(bytes, expected, section, before, after, took);
                ASSERT_TRUE(check.ok) << "kill " << kill << ": " << check.problem;
                if (took) {
                    expected[section] = after;
                    ++tookNew;
                }
            });
    }
    checking.get();
    std::printf("%d kills: %d while the save's temporary file was there; %d left the new "
                "button, %d the old one\n",
                Kills, inTheSave, tookNew, Kills - tookNew);
}

INSTANTIATE_TEST_SUITE_P(Series, KillsDuringSaves, ::testing::Values(20261220u, 20261221u));

// 100 pages; each start moves the page shown within the list and is killed at
// a random instant within 40 ms of the command's key, or, every second time,
// right after the save's temporary file appeared: the list must be the old
// order or the new one, never one page at two positions.
TEST_F(CrashSafety, KillsDuringPageMovesLeaveOneOrderOrTheOther) {
    constexpr int Kills = 30;
    std::vector<int> order(100);
    std::iota(order.begin(), order.end(), 0);
    folder.WriteText(L"Kobachi.ini",
                     SavedSettings(L"PageNum=100\nLastPage=0\n") + PageIndexLines(order));
    folder.WriteBytes(L"ShellData.ini", "");
    std::mt19937 random(1220);
    int moved = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        StartQuickly();
        int position = static_cast<int>(std::find(order.begin(), order.end(), 0) - order.begin());
        // One back or to the end while the page is not last, else one forward
        // or to the top.
        bool forward = position == 99 || (position > 0 && random() % 2);
        bool all = random() % 2;
        WORD key = forward ? (all ? 'T' : 'F') : (all ? 'L' : 'B');
        int target = forward ? (all ? 0 : position - 1) : (all ? 99 : position + 1);
        std::vector<int> after = order;
        after.erase(after.begin() + position);
        after.insert(after.begin() + target, 0);
        FolderWatch watch(folder.Path());
        OpenPageSettingMenu();
        SendKeyNow(key);
        if (kill % 2 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        else
            watch.WaitFor(L"Kobachi.ini.tmp", FILE_ACTION_ADDED, 3s);
        launcher.Kill();

        std::vector<int> stored = StoredPageIds(folder.ReadBytes(L"Kobachi.ini"));
        std::vector<int> sorted = stored;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
            << "kill " << kill << ": a page id at two positions";
        ASSERT_TRUE(stored == order || stored == after) << "kill " << kill;
        moved += stored == after ? 1 : 0;
        order = stored;
    }
    std::printf("%d kills: %d left the page moved, %d as it was\n", Kills, moved, Kills - moved);
}
