/*
 * Carries out an OLE drag with real mouse input and returns what DoDragDrop reported. The two
 * functions at the end only pack their payload as the bytes of a clipboard format; Drag does the
 * rest in a fixed order: source window, pointer on it, button down, then DoDragDrop. That call
 * blocks its thread, so a second thread moves the pointer and releases the button. The turn
 * counter in the drop source is what the two threads share, and it paces the moves.
 */
#include "drag_drop.h"

#include "desktop.h"

#include <ole2.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

namespace e2e {

namespace {

// Data of one format in global memory, copied for every GetData.
class OneFormatData : public IDataObject {
public:
    OneFormatData(CLIPFORMAT format, std::string bytes)
        : format_(format), bytes_(std::move(bytes)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_IDataObject) {
            *object = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    // The count is only reported back: zero frees nothing, as the variable in Drag owns the
    // object.
    ULONG STDMETHODCALLTYPE Release() override { return --references_; } // lives on the stack

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        // Covers a null `format` too, and reports a wrong aspect as DV_E_FORMATETC like the rest.
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes_.size());
        if (!memory)
            return E_OUTOFMEMORY;
        std::memcpy(GlobalLock(memory), bytes_.data(), bytes_.size());
        GlobalUnlock(memory);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory;
        // With no release object the receiver frees the block itself, which is why each call hands
        // out a new one.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        // `tymed` is a set of bits: a request for TYMED_HGLOBAL | TYMED_ISTREAM is served, one for
        // TYMED_ISTREAM alone is not.
        if (!format || format->cfFormat != format_ || !(format->tymed & TYMED_HGLOBAL))
            return DV_E_FORMATETC;
        return format->dwAspect == DVASPECT_CONTENT ? S_OK : DV_E_DVASPECT;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        FORMATETC offered = {format_, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &offered, formats);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    CLIPFORMAT format_;
    std::string bytes_;
    ULONG references_ = 1;
};

// Drops when the left button is up; Escape cancels. Counts the turns of the
// drag loop, which asks it at every turn before it tells the target where
// the pointer is.
class ButtonDropSource : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_IDropSource) {
            *object = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts are enough, as the object is a local of Drag that outlasts DoDragDrop.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        // Counted before the decision, so the turn that ends the drag counts too.
        ++turns_;
        if (escape)
            return DRAGDROP_S_CANCEL;
        // The first turn that finds the left button up ends the drag as a drop.
        return keys & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

    // Waits until the loop has begun `count` turns more than it had.
    bool WaitForTurns(int count) const {
        // Only turns after this call count: with 7 made and `count` 2 it waits for the ninth. Once
        // the drag has ended nothing raises the counter, and the wait ends with false at the
        // default timeout.
        int until = turns_ + count;
        return WaitUntil([&] { return turns_ >= until; });
    }

private:
    // Atomic because the dragging thread raises it while the mover thread reads it.
    std::atomic<int> turns_{0};
};

// The window the drag starts from; it notes when its thread saw the press.
class SourceWindow {
public:
    SourceWindow() {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KobachiTestDragSource";
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // From the second drag on the class exists already and this call fails, which changes
        // nothing: the window is created by the class name.
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, windowClass.lpszClassName,
                                  L"drag source", WS_POPUP | WS_VISIBLE, 1180, 920, 60, 60, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
        // The flag is static and would still be true from the drag before.
        pressed_ = false;
    }
    ~SourceWindow() { DestroyWindow(window_); }
    SourceWindow(const SourceWindow&) = delete;
    SourceWindow& operator=(const SourceWindow&) = delete;

    // Follows from the rectangle given at creation: 1180 + 60 / 2 and 920 + 60 / 2. Change both
    // together.
    POINT Centre() const { return {1210, 950}; }
    // Shown, and the pointer on it: the press must not go to what was under
    // the pointer before.
    bool IsUnderPointer() const {
        POINT pointer = {};
        GetCursorPos(&pointer);
        POINT centre = Centre();
        return pointer.x == centre.x && pointer.y == centre.y && WindowFromPoint(centre) == window_;
    }
    static bool Pressed() { return pressed_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_LBUTTONDOWN)
            pressed_ = true;
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    // Static so that Procedure, which gets no object, can set it; one flag serves one source
    // window at a time.
    static inline bool pressed_ = false;
};

// The press reaches Procedure only when this thread dispatches its messages. Drag waits for it
// before DoDragDrop, as a drag begun with the button not yet down would end at its first turn.
bool PumpUntilPressed() {
    return WaitUntil([] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return SourceWindow::Pressed();
    });
}

// Moves in steps, each seen by a turn of the drag loop, so that the target
// sees DragEnter and DragOver first; at the target two turns more, the second
// begun after the pointer was there, before the release.
void MoveAndRelease(const ButtonDropSource& source, POINT from, POINT to) {
    // The first turn shows that DoDragDrop is in its loop; moves made earlier would not be seen by
    // it.
    source.WaitForTurns(1);
    for (int step = 1; step <= 10; ++step) {
        // Multiplies before dividing, so that step 10 lands on `to` itself: from x 1210 to 210,
        // step 3 gives 1210 - 3000 / 10 = 910.
        MoveMouseAndWait(
            {from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10});
        source.WaitForTurns(1);
    }
    source.WaitForTurns(2);
    // Sent even when a wait above timed out: with the button held, the drag loop would go on and
    // Drag would not return.
    PressMouse(false);
}

// Each early return gives the untouched DragResult, with E_FAIL and no effect, so a drag that
// never began counts as not dropped.
DragResult Drag(POINT screenTarget, CLIPFORMAT format, std::string bytes) {
    // Once for the thread: OLE is not taken down between drags.
    thread_local const HRESULT ole = OleInitialize(nullptr);
    DragResult outcome;
    if (FAILED(ole))
        return outcome;
    SourceWindow source;
    MoveMouseTo(source.Centre());
    if (!WaitUntil([&] { return source.IsUnderPointer(); }))
        return outcome;
    PressMouse(true);
    if (!PumpUntilPressed()) {
        // Lets go of the button, which would otherwise stay held for whatever input comes next.
        PressMouse(false);
        return outcome;
    }
    {
        OneFormatData data(format, std::move(bytes));
        ButtonDropSource dropSource;
        // Started before DoDragDrop, which returns only when the drag is over. The thread holds a
        // reference to `dropSource`, so it must be joined before this block ends.
        std::thread mover(MoveAndRelease, std::cref(dropSource), source.Centre(), screenTarget);
        outcome.result =
            DoDragDrop(&data, &dropSource, DROPEFFECT_COPY | DROPEFFECT_LINK, &outcome.effect);
        mover.join();
    }
    return outcome;
}

} // namespace

DragResult DragFilesOnto(POINT screenTarget, const std::vector<std::wstring>& paths) {
    DROPFILES header = {};
    // The offset from the start of the block to the list, which follows the header directly.
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    std::wstring list;
    for (const std::wstring& path : paths)
        list += path + L'\0';
    // A second null ends the list: paths A and B are stored as A, null, B, null, null.
    list += L'\0';
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(wchar_t));
    return Drag(screenTarget, CF_HDROP, bytes);
}

DragResult DragTextOnto(POINT screenTarget, const std::string& text) {
    // The null that ends CF_TEXT has to be part of the string, as GetData copies just size()
    // bytes: "abc" is sent as 4.
    return Drag(screenTarget, CF_TEXT, text + '\0');
}

} // namespace e2e
