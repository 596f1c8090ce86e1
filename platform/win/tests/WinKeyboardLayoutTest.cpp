// ToAscii under the US and the German layout (without dead keys): letters with Shift and Caps
// Lock, digits, the keypad, the OEM keys and AltGr; and TranslateMessage typing by the layout.
#include "WinTestSupport.h"

namespace {

// Checks keyboard input at two levels. A table of keys feeds ToAscii with a hand-built key state
// under the US and German layouts. The other tests press keys through the headless backend and
// read the window messages that end up in the log. The chosen layout is state shared between
// tests, so each test that needs a particular one sets it first and the fixture puts the US layout
// back afterwards.
struct TKeyCase {
  const char* Klid;
  UINT Vk;
  bool Shift, Caps, AltGr;
  Char Want;   // 0: the key types nothing ToAscii can give
};

class KeyboardLayout : public WinTest {
protected:
  // Runs even when an assertion ended the test early, so a German layout cannot leak into the next
  // test. The layout is reset before the base class tears down.
  void TearDown() override {
    Headless::SetKeyboardLayout("00000409");
    WinTest::TearDown();
  }
};

}  // namespace

TEST_F(KeyboardLayout, ToAsciiFollowsTheLayout) {
  const char* us = "00000409";
  const char* de = "00000407";
  const TKeyCase cases[] = {
      {us, 'A', false, false, false, u'a'},        {us, 'A', true, false, false, u'A'},
      {us, 'A', false, true, false, u'A'},         {us, 'A', true, true, false, u'a'},
      {de, 'Z', false, false, false, u'z'},        {de, 'Y', true, false, false, u'Y'},
      {us, '2', false, false, false, u'2'},        {us, '2', true, false, false, u'@'},
      {de, '2', true, false, false, u'"'},         {de, '3', true, false, false, u'\u00A7'},
      {de, '7', true, false, false, u'/'},         {de, '0', true, false, false, u'='},
      {us, '3', false, true, false, u'3'},         {de, '3', false, true, false, u'3'},
      {us, VK_NUMPAD7, false, false, false, u'7'}, {de, VK_NUMPAD7, false, false, false, u'7'},
      {us, VK_DECIMAL, false, false, false, u'.'}, {de, VK_DECIMAL, false, false, false, u','},
      {us, VK_MULTIPLY, false, false, false, u'*'}, {de, VK_ADD, false, false, false, u'+'},
      {us, VK_OEM_1, false, false, false, u';'},   {de, VK_OEM_1, false, false, false, u'\u00FC'},
      {de, VK_OEM_1, false, true, false, u'\u00DC'}, {de, VK_OEM_3, true, false, false, u'\u00D6'},
      {de, VK_OEM_7, false, false, false, u'\u00E4'}, {de, VK_OEM_4, false, false, false, u'\u00DF'},
      {de, VK_OEM_4, true, false, false, u'?'},    {us, VK_OEM_4, false, false, false, u'['},
      {de, VK_OEM_PLUS, true, false, false, u'*'}, {us, VK_OEM_PLUS, true, false, false, u'+'},
      {de, VK_OEM_2, false, false, false, u'#'},   {de, VK_OEM_PERIOD, true, false, false, u':'},
      {de, VK_OEM_102, true, false, false, u'>'},  {de, VK_OEM_5, false, false, false, 0},
      {de, 'Q', false, false, true, u'@'},         {de, '8', false, false, true, u'['},
      {de, VK_OEM_4, false, false, true, u'\\'},   {de, 'E', false, false, true, 0},
      {us, 'Q', false, false, true, 0},
  };
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.Klid) + " vk " + std::to_string(c.Vk) + (c.Shift ? " shift" : "") +
                 (c.Caps ? " caps" : "") + (c.AltGr ? " altgr" : ""));
    ASSERT_TRUE(Headless::SetKeyboardLayout(c.Klid));
    // A zeroed state for each case, so a modifier set for one row cannot carry over to the next.
    BYTE state[256] = {};
    // The high bit (0x80) means the key is held down; Caps Lock below uses the low bit (0x01),
    // which means toggled on.
    if (c.Shift) state[VK_SHIFT] = 0x80;
    if (c.Caps) state[VK_CAPITAL] = 0x01;
    // AltGr reaches the program as Control and Alt held together, so both entries are set.
    if (c.AltGr) state[VK_CONTROL] = state[VK_MENU] = 0x80;
    WORD ch = 0;
    const int n = ToAscii(c.Vk, MapVirtualKey(c.Vk, MAPVK_VK_TO_VSC), state, &ch, 0);
    // ToAscii returns the number of characters written, so a row with Want 0 expects 0 and leaves
    // ch unchecked.
    EXPECT_EQ(n, c.Want ? 1 : 0);
    if (c.Want) {
      EXPECT_EQ(ch, c.Want);
    }
  }
  // A layout id the backend does not accept is refused with false.
  EXPECT_FALSE(Headless::SetKeyboardLayout("0000040C"));
}

// A key pressed under the German layout types the German character into the focused window.
TEST_F(KeyboardLayout, TranslateMessageTypesByTheLayout) {
  ASSERT_TRUE(Headless::SetKeyboardLayout("00000407"));
  HWND w = TopLevel(0, 0, 100, 100);
  Headless::RunUntilIdle();
  SetFocus(w);
  Log().clear();
  Headless::KeyPress(VK_OEM_7);
  // Shift stays down around the press, so the 3 is translated as a shifted key.
  Headless::KeyDown(VK_SHIFT);
  Headless::KeyPress('3');
  Headless::KeyUp(VK_SHIFT);
  Headless::RunUntilIdle();
  std::vector<WPARAM> chars;
  for (const TLogged& e : Only({WM_CHAR})) chars.push_back(e.WParam);
  // 0xE4 is the a-umlaut from VK_OEM_7 and 0xA7 the section sign from Shift+3.
  EXPECT_EQ(chars, (std::vector<WPARAM>{0xE4, 0xA7}));
}

// The function keys F1 .. F12 come from the X keysyms as their virtual keys, with the PC scan codes,
// and type nothing.
TEST_F(KeyboardLayout, FunctionKeysymsAreTheirVirtualKeys) {
  HWND h = TopLevel(10, 10, 100, 80);
  SetFocus(h);
  Headless::RunUntilIdle();
  // The codes run on from 0x3B to 0x44 for F1 to F10, then jump to 0x57 for F11, hence a table.
  const UINT scans[12] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58};
  for (UINT i = 0; i < 12; ++i) {
    SCOPED_TRACE(i + 1);
    Log().clear();
    Headless::KeysymPress(0xffbe + i);   // XK_F1 + i
    Headless::RunUntilIdle();
    std::vector<TLogged> downs = Only({WM_KEYDOWN, WM_SYSKEYDOWN}, h);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].Msg, i == 9 ? static_cast<UINT>(WM_SYSKEYDOWN) : static_cast<UINT>(WM_KEYDOWN));   // F10 is the menu key
    EXPECT_EQ(downs[0].WParam, VK_F1 + i);
    // Bits 16 to 23 of the key message's LParam hold the scan code.
    EXPECT_EQ((static_cast<std::uint32_t>(downs[0].LParam) >> 16) & 0xFF, scans[i]);
    EXPECT_TRUE(Only({WM_CHAR, WM_SYSCHAR}, h).empty());
  }
}
