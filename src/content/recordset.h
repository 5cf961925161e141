#pragma once
// The two sets of record files a disc holds, one per language; recordformat.h gives each
// set's file suffix and code page.
namespace catdata {

enum class Set { Rus, Eng }; // files "_r" in Windows-1251, files "_e" shown in Windows-1250

} // namespace catdata
