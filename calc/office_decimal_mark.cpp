// SPDX-License-Identifier: MIT
#include "calc/office_decimal_mark.h"

#include <utility>

#include "core/decimal_mark.h"

namespace orvalis::calc {

namespace {

// The mark with which the office's number formatter writes 0.5.
char32_t FormattersDecimalMark(uno_Interface* context) {
  // The Locale built below is handed over by address, so a struct of another size than the
  // office's ends the attempt here.
  if (!SameSize("com.sun.star.lang.Locale", sizeof(Locale))) return kFallbackDecimalMark;
  Interface supplier = Create(context, "com.sun.star.util.NumberFormatsSupplier",
                              "com.sun.star.util.XNumberFormatsSupplier");
  Interface formatter =
      Create(context, "com.sun.star.util.NumberFormatter", "com.sun.star.util.XNumberFormatter");
  // A call takes a pointer to each argument's value, and an interface's value is itself a pointer:
  // hence the address of a variable holding it.
  uno_Interface* supplierInterface = supplier.get();
  void* attach[] = {&supplierInterface};
  Interface formats;
  // The supplier is attached before any number is written, because the format key found below
  // belongs to that supplier's formats. The test of `supplier` comes first, so a null one is never
  // attached.
  if (!supplier ||
      !Call(formatter.get(), "com.sun.star.util.XNumberFormatter::attachNumberFormatsSupplier",
            nullptr, attach) ||
      !Call(supplier.get(), "com.sun.star.util.XNumberFormatsSupplier::getNumberFormats",
            formats.out(), nullptr)) {
    return kFallbackDecimalMark;
  }
  Interface types = Query(formats.get(), "com.sun.star.util.XNumberFormatTypes");
  // All three fields borrow this one string, which has to live until getStandardIndex has
  // returned.
  String none;
  // The empty locale: the office's own.
  Locale officesLocale{none.get(), none.get(), none.get()};
  void* locale[] = {&officesLocale};
  sal_Int32 standard = 0;
  if (!Call(types.get(), "com.sun.star.util.XNumberFormatTypes::getStandardIndex", &standard,
            locale)) {
    return kFallbackDecimalMark;
  }
  double half = 0.5;
  void* number[] = {&standard, &half};
  rtl_uString* written = nullptr;
  if (!Call(formatter.get(), "com.sun.star.util.XNumberFormatter::convertNumberToString", &written,
            number)) {
    return kFallbackDecimalMark;
  }
  // The view points into the string's own buffer, so the mark is read before the release; "0,5"
  // gives the comma.
  const char32_t mark = DecimalMarkOfHalf(View(written));
  rtl_uString_release(written);
  return mark;
}

// The configuration's access to LibreOffice's locale setting, as the
// notifier of its changes, or none.
Interface LocaleSetting(uno_Interface* context) {
  if (!SameSize("com.sun.star.beans.PropertyValue", sizeof(PropertyValue))) return {};
  Interface provider = Create(context, "com.sun.star.configuration.ConfigurationProvider",
                              "com.sun.star.lang.XMultiServiceFactory");
  if (!provider) return {};
  // Both type references are made on the first call and kept for the life of the process, so no
  // path here releases them.
  static typelib_TypeDescriptionReference* const propertyValueType =
      Type(typelib_TypeClass_STRUCT, "com.sun.star.beans.PropertyValue");
  static typelib_TypeDescriptionReference* const anysType =
      Type(typelib_TypeClass_SEQUENCE, "[]any");
  String name(u"nodepath");
  String path(u"/org.openoffice.Setup/L10N");
  PropertyValue node{name.get(), 0, {}, 0};
  uno_type_any_construct(&node.value, &path.get(), SimpleType(typelib_TypeClass_STRING), nullptr);
  uno_Any argument;
  // Each construct copies its source: `argument` gets its own copy of `node`, and the sequence its
  // own copy of `argument`. So each source is destructed right after it is copied, and `argument`
  // also when the sequence could not be made.
  uno_type_any_construct(&argument, &node, propertyValueType, nullptr);
  uno_any_destruct(&node.value, nullptr);
  uno_Sequence* nodeArguments = nullptr;
  const bool made = uno_type_sequence_construct(&nodeArguments, anysType, &argument, 1, nullptr);
  uno_any_destruct(&argument, nullptr);
  if (!made) return {};
  String service(u"com.sun.star.configuration.ConfigurationAccess");
  void* arguments[] = {&service.get(), &nodeArguments};
  Interface access;
  const bool created =
      Call(provider.get(), "com.sun.star.lang.XMultiServiceFactory::createInstanceWithArguments",
           access.out(), arguments);
  // The sequence is freed whether or not the call succeeded, before `created` is looked at.
  uno_type_destructData(&nodeArguments, anysType, nullptr);
  return created ? Query(access.get(), "com.sun.star.util.XChangesNotifier") : Interface();
}

}  // namespace

bool OfficeDecimalMark::Listener::Answer(Member member, void*, void**) {
  switch (member) {
    // Storing 0 only forgets the mark; the next Get asks the formatter again, outside the office's
    // notification.
    case Member::kChangesOccurred: mark.store(0, std::memory_order_release); return true;
    case Member::kDisposing: return true;
    default: return false;
  }
}

// The new listener starts with one reference, which is this object's share and is given back in
// the destructor. It lives on the heap apart from its owner because the office may still hold it
// afterwards.
OfficeDecimalMark::OfficeDecimalMark(uno_Interface* context)
    : context_(Interface::Hold(context)), listener_(new Listener) {}

OfficeDecimalMark::~OfficeDecimalMark() {
  listener_->binary.binary.release(&listener_->binary.binary);
}

void OfficeDecimalMark::Listen() {
  Interface access = LocaleSetting(context_.get());
  if (!access) return;
  uno_Interface* listener = &listener_->binary.binary;
  void* arguments[] = {&listener};
  // The access is kept only when the listener was registered; otherwise it is let go on return and
  // `setting_` stays empty.
  if (Call(access.get(), "com.sun.star.util.XChangesNotifier::addChangesListener", nullptr,
           arguments)) {
    setting_ = std::move(access);
  }
}

char32_t OfficeDecimalMark::Get() {
  // Asked on the first call, not when the office makes the functions'
  // object, as it does while it starts.
  std::call_once(listening_, [this] { Listen(); });
  char32_t known = listener_->mark.load(std::memory_order_acquire);
  // A fallback mark is stored like a formatted one and kept until a change is heard. Threads that
  // find 0 together may each ask the formatter.
  if (known == 0) {
    known = FormattersDecimalMark(context_.get());
    listener_->mark.store(known, std::memory_order_release);
  }
  // The local copy is returned, since the listener may have set the shared mark back to 0 in the
  // meantime.
  return known;
}

}  // namespace orvalis::calc
