#pragma once
// Clipboard formats as other programs know them: the MIME types (X selection targets) a format
// travels as, the conversion of its data both ways, and a data object over data that another
// program offers by MIME type. Shared by drag and drop and the clipboard. Internal to platform/win.
#include "platform/win/OleIdl.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wincore {

// The prefix of the MIME type of a registered format that has no common one.
inline constexpr std::string_view ClipFormatMimePrefix = "application/x-clipformat-";

// The MIME types a format travels as, the preferred first; none for a format that cannot travel.
std::vector<std::string> MimeTypesOfFormat(UINT format);
// The formats a program offering `mimes` can give, in the order of the list, each once.
std::vector<UINT> FormatsOfMimeTypes(const std::vector<std::string>& mimes);
// The MIME types a data object listing `formats` is offered as, each once.
std::vector<std::string> MimeTypesOfFormats(const std::vector<UINT>& formats);
// Those of `formats` that give `mime`, in the type's order of preference (not the order of the
// list): a text type comes from the Unicode text before the ANSI one, which may have lost
// characters.
std::vector<UINT> FormatsGivingMime(const std::vector<UINT>& formats, std::string_view mime);

// The bytes `mime` carries for a block of `format`; nullopt where the pair does not convert or the
// data does not fit the type (a file list asked for as a web address).
std::optional<std::string> EncodeForMime(UINT format, HGLOBAL data, std::string_view mime);
// A new global block of `format` from the bytes of `mime` (the caller's to free); nullptr where
// they do not convert.
HGLOBAL DecodeFromMime(UINT format, std::string_view mime, std::string_view bytes);

// The bytes of a global block.
std::string BlockBytes(HGLOBAL data);
// A list of formats (one reference), each as TYMED_HGLOBAL content.
IEnumFORMATETC* NewFormatEnumerator(std::vector<UINT> formats);

// The formats of a data object as it lists them for DATADIR_GET.
std::vector<UINT> FormatsOfDataObject(IDataObject* data);
// What `data` gives for `mime` from the first of its formats that converts, in the type's order of
// preference; nullopt for none.
std::optional<std::string> DataObjectBytes(IDataObject* data, const std::vector<UINT>& formats, std::string_view mime);

// A data object (one reference) offering the formats of `mimes`; GetData asks `fetch` for the
// bytes of a type once and converts them.
using TMimeFetch = std::function<std::optional<std::string>(const std::string& mime)>;
IDataObject* NewMimeDataObject(std::vector<std::string> mimes, TMimeFetch fetch);

}  // namespace wincore
