#pragma once

// The plug-in's registry key and value names, without Qt, for the small program that Windows
// runs at each user's logon; pluginlayout.h gives them to the rest of the setup.
namespace pluginnames {

inline constexpr char16_t kKey[] = u"Software\\Vantorix\\Brixelle";
inline constexpr char16_t kHostPathValue[] = u"InstallHostPath";
inline constexpr char16_t kLibraryDirValue[] = u"InstallLibdir";
inline constexpr char16_t kInstallDirValue[] = u"Installdir";
inline constexpr char16_t kAutoCheckValue[] = u"autocheckversion";
// The signed release version of what is installed: a version's module under its key, the library
// under the plug-in's. Empty or missing: a release signed without a version.
inline constexpr char16_t kModuleVersionValue[] = u"ModuleVersion";
inline constexpr char16_t kLibraryVersionValue[] = u"LibraryVersion";
// Where an installation is placing files that it has not recorded yet: a run that ends before
// it records them leaves these for the next removal to find.
inline constexpr char16_t kPendingInstallDirValue[] = u"PendingInstalldir";
inline constexpr char16_t kPendingLibraryDirValue[] = u"PendingInstallLibdir";
// A digest of the library download's signature, written once all of it is unpacked: the same
// signature of the bytes later means the same archive, whose body need not come again.
inline constexpr char16_t kLibrarySignatureValue[] = u"LibrarySignature";

} // namespace pluginnames
