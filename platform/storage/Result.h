#pragma once

#include <cstdint>

#include <QString>

// Result codes of the structured-storage layer, in the HRESULT style that the
// storage cursor records: 0 is success, negative values are failures. The
// numeric values are the customary ones of structured storage, so that a code
// written into a log means the same thing everywhere.
namespace platform::storage {

using HRESULT = std::int32_t;

constexpr HRESULT StgOk = 0;
constexpr HRESULT StgFalse = 1;

constexpr HRESULT StgInvalidFunction = static_cast<HRESULT>(0x80030001u);
constexpr HRESULT StgFileNotFound = static_cast<HRESULT>(0x80030002u);
constexpr HRESULT StgAccessDenied = static_cast<HRESULT>(0x80030005u);
constexpr HRESULT StgInsufficientMemory = static_cast<HRESULT>(0x80030008u);
constexpr HRESULT StgInvalidPointer = static_cast<HRESULT>(0x80030009u);
constexpr HRESULT StgWriteFault = static_cast<HRESULT>(0x8003001Du);
constexpr HRESULT StgReadFault = static_cast<HRESULT>(0x8003001Eu);
constexpr HRESULT StgFileAlreadyExists = static_cast<HRESULT>(0x80030050u);
constexpr HRESULT StgInvalidParameter = static_cast<HRESULT>(0x80030057u);
constexpr HRESULT StgMediumFull = static_cast<HRESULT>(0x80030070u);
constexpr HRESULT StgInvalidHeader = static_cast<HRESULT>(0x800300FBu);
constexpr HRESULT StgInvalidName = static_cast<HRESULT>(0x800300FCu);
constexpr HRESULT StgReverted = static_cast<HRESULT>(0x80030102u);
constexpr HRESULT StgDocFileCorrupt = static_cast<HRESULT>(0x80030109u);

constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool Failed(HRESULT hr) { return hr < 0; }

// A short English description of a result code, for logs and error messages.
QString resultText(HRESULT hr);

} // namespace platform::storage
