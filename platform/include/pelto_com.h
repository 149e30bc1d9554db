// Reference counting as COM objects do it, written once for this platform's
// Direct3D objects and for the tests' stand-ins for them. Header-only, so
// that code which links nothing of the platform can use it too.
#ifndef PELTO_PLATFORM_PELTO_COM_H_
#define PELTO_PLATFORM_PELTO_COM_H_

#include <windows.h>

#include <initializer_list>

namespace pelto {

// IUnknown's counting for `Derived`, which implements `Interface` (an
// interface that derives from IUnknown):
// - the count starts at 1, the creator's reference;
// - AddRef and Release return the count after the change;
// - the Release that takes the count to 0 calls `Derived::LastReleased()`,
//   which unless Derived defines its own deletes the object;
// - an AddRef from 0 calls `Derived::Revived()` first (by default nothing),
//   for an object that lives on at 0 (a texture the device still binds);
// - a Release at 0 changes nothing and returns 0.
// A Derived whose destructor or hooks are private befriends its ComObject.
// Not thread-safe: the device and its objects belong to one thread.
template <typename Derived, typename Interface>
class ComObject : public Interface {
 public:
  ULONG AddRef() override {
    if (refs_ == 0) self().Revived();
    return ++refs_;
  }
  ULONG Release() override {
    if (refs_ == 0) return 0;
    const ULONG left = --refs_;
    if (left == 0) self().LastReleased();
    return left;
  }

 protected:
  ComObject() = default;
  ~ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  ULONG ref_count() const { return refs_; }

  // QueryInterface for an object that is `Interface`, IUnknown and the
  // interfaces named in `iids` (those between the two): one more reference
  // for a known interface, E_NOINTERFACE and a null pointer otherwise.
  HRESULT QueryAmong(REFIID riid, void** object, std::initializer_list<const IID*> iids) {
    if (object == nullptr) return E_POINTER;
    bool known = riid == IID_IUnknown;
    for (const IID* iid : iids) known = known || riid == *iid;
    if (!known) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
  }

  void Revived() {}
  void LastReleased() { delete static_cast<Derived*>(this); }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }

  ULONG refs_ = 1;
};

}  // namespace pelto

#endif  // PELTO_PLATFORM_PELTO_COM_H_
