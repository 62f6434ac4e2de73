#pragma once
// The grid as a drop target: files dragged from the shell are offered a copy,
// anything else is refused; a drop registers the first file.

#include <ole2.h>

#include <functional>
#include <string>

class clsGridDropTarget : public IDropTarget {
public:
    using DropHandler = std::function<void(POINT clientPoint, const std::wstring& firstPath)>;

    clsGridDropTarget(HWND window, DropHandler onDrop)
        : window_(window), onDrop_(std::move(onDrop)) {}

    bool Register();
    void Revoke();
    bool IsRegistered() const { return registered_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                   DWORD* effect) override;

private:
    HWND window_;
    DropHandler onDrop_;
    ULONG references_ = 1; // held by its owner, which revokes it before it ends
    bool offersFiles_ = false;
    bool registered_ = false;
};
