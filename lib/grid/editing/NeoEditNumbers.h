#pragma once
// The numbers the typed editors read from a cell's edit text.
#include "platform/rtl/System.h"

// The integer a text starts with: an optional sign and the digits after it, 0 when there are
// none; beyond the Integer range the nearest bound. "-5" gives -5, "12abc" 12, "abc" 0.
Integer LeadingInteger(const String& Text);
