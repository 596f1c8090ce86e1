#pragma once
// The sample SVG files beside the render tests: their folder, with a trailing slash; and SVG
// source wrapped as the SVG picture's form data.
#include <string>

#include "platform/rtl/Streams.h"
#include "platform/rtl/System.h"

inline String SvgSamples() { return UTF8ToString(ZELK_TEST_DATA) + u"/svg/"; }
inline std::string SvgSamplesU8() { return std::string(ZELK_TEST_DATA) + "/svg/"; }

// The picture's form data for the source: its length (4 bytes), then its bytes; at position 0.
inline void PutSvgFormData(TMemoryStream& AStream, const std::string& ASource) {
  const Integer count = static_cast<Integer>(ASource.size());
  AStream.WriteBuffer(&count, 4);
  AStream.WriteBuffer(ASource.data(), count);
  AStream.SetPosition(0);
}
