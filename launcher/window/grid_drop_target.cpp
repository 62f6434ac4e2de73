/*
 * Implements the OLE drop target for one window. DragEnter asks the data object once whether it
 * holds a file list and remembers the answer for DragOver; Drop asks again, takes the first path
 * and hands it to the handler with the drop point in client coordinates. Register needs OLE
 * initialized on the calling thread.
 */
#include "grid_drop_target.h"

#include <shellapi.h>

namespace {

FORMATETC FileListFormat() {
    return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool HoldsFileList(IDataObject* data) {
    FORMATETC format = FileListFormat();
    return data && data->QueryGetData(&format) == S_OK;
}

std::wstring FirstFile(IDataObject* data) {
    FORMATETC format = FileListFormat();
    STGMEDIUM medium = {};
    if (data->GetData(&format, &medium) != S_OK)
        return {};
    std::wstring path;
    if (auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
        // Without a buffer the call returns the length excluding the terminating null, so the
        // buffer gets one more character, which the second resize cuts off again.
        UINT length = DragQueryFileW(drop, 0, nullptr, 0);
        if (length > 0) {
            path.resize(length + 1);
            DragQueryFileW(drop, 0, path.data(), length + 1);
            path.resize(length);
        }
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return path;
}

} // namespace

bool clsGridDropTarget::Register() {
    registered_ = RegisterDragDrop(window_, this) == S_OK;
    return registered_;
}

void clsGridDropTarget::Revoke() {
    if (registered_)
        RevokeDragDrop(window_);
    registered_ = false;
}

HRESULT clsGridDropTarget::QueryInterface(REFIID riid, void** object) {
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG clsGridDropTarget::AddRef() {
    return ++references_;
}

ULONG clsGridDropTarget::Release() {
    // Reaching zero deletes nothing: the owner decides the object's lifetime, not the count.
    return --references_;
}

HRESULT clsGridDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    offersFiles_ = HoldsFileList(data);
    *effect = offersFiles_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
}

// OLE passes no data object here, so the answer stored by DragEnter decides.
HRESULT clsGridDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
    *effect = offersFiles_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
}

HRESULT clsGridDropTarget::DragLeave() {
    offersFiles_ = false;
    return S_OK;
}

HRESULT clsGridDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
    if (!HoldsFileList(data)) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    *effect = DROPEFFECT_COPY;
    std::wstring path = FirstFile(data);
    POINT client = {point.x, point.y};
    ScreenToClient(window_, &client);
    if (!path.empty() && onDrop_)
        onDrop_(client, path);
    // OLE calls Drop in place of DragLeave, so the flag is cleared here too.
    offersFiles_ = false;
    return S_OK;
}
