#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "display/input_decoder.h"

namespace traxelon {
namespace {

// Writes what arrives as text: keys as numbers, mouse reports as m(buttons,col,row). Scan codes
// are numbers too; `origins` has a k for each key's own code and an s for each scan code.
class Record final : public InputSink {
 public:
  void key_arrived(uint8_t code) override {
    add(std::to_string(code));
    origins += 'k';
  }
  void scan_code_arrived(uint8_t code) override {
    add(std::to_string(code));
    origins += 's';
  }
  void break_arrived() override {
    add("3");
    ++breaks;
  }
  void mouse_arrived(MouseEvent ev) override {
    add("m(" + std::to_string(ev.buttons) + "," + std::to_string(ev.col) + "," +
        std::to_string(ev.row) + ")");
  }
  std::string text;
  std::string origins;
  int breaks = 0;

 private:
  void add(const std::string& item) { text += (text.empty() ? "" : " ") + item; }
};

// Feeds each batch in turn, then lets the Esc delay pass.
std::string decode(std::vector<std::string_view> batches, InputDecoder decoder = InputDecoder()) {
  Record out;
  for (std::string_view batch : batches) decoder.feed(batch, out);
  decoder.expire(out);
  return out.text;
}

struct Case {
  const char* what;
  std::vector<std::string_view> batches;
  const char* expected;
};

void check(const std::vector<Case>& cases, bool utf8 = true) {
  for (const Case& c : cases)
    EXPECT_EQ(decode(c.batches, InputDecoder(utf8)), c.expected) << c.what;
}

using namespace std::string_view_literals;

// Ctrl+S is code 19 itself; Alt+R is 0 and the scan code 19. Only the decoder can tell them
// apart, so it marks every scan code as one.
TEST(Decoder, MarksEveryScanCodeAsTheSecondCodeOfAnExtendedKey) {
  Record out;
  InputDecoder decoder;
  decoder.feed("\x1b[A\x13\x1br\x19\x1bP"sv, out);
  decoder.expire(out);  // Alt+P: nothing came after it in time
  decoder.feed("\0\x1a"sv, out);
  EXPECT_EQ(out.text, "0 72 19 0 19 25 0 25 0 3 26");
  EXPECT_EQ(out.origins, "kskkskksksk");
}

TEST(Decoder, PlainAndControlKeys) {
  check({
      {"printable ASCII", {"aZ~ 0"}, "97 90 126 32 48"},
      {"Backspace as DEL and as BS", {"\x7f\x08"}, "8 8"},
      {"Enter, Tab", {"\r\t"}, "13 9"},
      {"Ctrl+letters, the break key among them",
       {"\x01\x03\x04\x0c\x12\x15\x1a"},
       "1 3 4 12 18 21 26"},
      {"Ctrl+S, Ctrl+Q, Ctrl+\\ arrive as codes", {"\x13\x11\x1c"}, "19 17 28"},
      {"Ctrl+Space is an extended key, never a lone 0", {"\0a"sv}, "0 3 97"},
      {"lone Esc", {"\x1b"}, "27"},
      {"Esc Esc", {"\x1b\x1b"}, "27 27"},
      {"Esc before a byte with no Alt meaning", {"\x1b\x01"}, "27 1"},
  });
}

TEST(Decoder, ExtendedKeysInEveryCommonForm) {
  check({
      {"arrows, normal mode", {"\x1b[A\x1b[D\x1b[C\x1b[B"}, "0 72 0 75 0 77 0 80"},
      {"arrows, application mode", {"\x1bOA\x1bOD\x1bOC\x1bOB"}, "0 72 0 75 0 77 0 80"},
      {"Home", {"\x1b[1~\x1b[7~\x1b[H\x1bOH"}, "0 71 0 71 0 71 0 71"},
      {"End", {"\x1b[4~\x1b[8~\x1b[F\x1bOF"}, "0 79 0 79 0 79 0 79"},
      {"PgUp PgDn Ins Del", {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~"}, "0 73 0 81 0 82 0 83"},
      {"F1..F4, SS3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, "0 59 0 60 0 61 0 62"},
      {"F1..F5, VT", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"}, "0 59 0 60 0 61 0 62 0 63"},
      {"F6..F10", {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}, "0 64 0 65 0 66 0 67 0 68"},
      {"F1..F5, Linux console", {"\x1b[[A\x1b[[E"}, "0 59 0 63"},
      {"Shift+arrow is the arrow", {"\x1b[1;2A\x1b[a"}, "0 72 0 72"},
      {"Ctrl+arrows", {"\x1b[1;5D\x1b[1;5C\x1bOd"}, "0 115 0 116 0 115"},
      {"Alt+arrows", {"\x1b[1;3A\x1b[1;3B"}, "0 152 0 160"},
      {"Ctrl+Del, Ctrl+PgUp (rxvt)", {"\x1b[3;5~\x1b[5^"}, "0 147 0 132"},
      {"Shift+F1, Ctrl+F5, Alt+F10", {"\x1b[1;2P\x1b[15;5~\x1b[21;3~"}, "0 84 0 98 0 113"},
      {"Shift+Tab", {"\x1b[Z"}, "0 15"},
  });
}

TEST(Decoder, AltKeysAndTheEscDelay) {
  check({
      {"Alt+letters",
       {"\x1b"
        "a\x1bQ\x1bz"},
       "0 30 0 16 0 44"},
      {"Alt+digits and punctuation",
       {"\x1b"
        "1\x1b"
        "0\x1b["
        "\x1b/"},
       "0 120 0 129 0 26 0 53"},
      {"Alt+Backspace, Alt+Enter", {"\x1b\x7f\x1b\r"}, "0 14 0 28"},
      {"Alt+O alone", {"\x1bO"}, "0 24"},
      {"a sequence split over two reads", {"\x1b", "[A"}, "0 72"},
      {"split inside the parameters", {"\x1b[1;", "5C"}, "0 116"},
  });

  // Until the delay has passed a started sequence is held back.
  InputDecoder decoder;
  Record out;
  decoder.feed("x\x1b", out);
  EXPECT_EQ(out.text, "120");
  EXPECT_TRUE(decoder.pending());
  decoder.expire(out);
  EXPECT_EQ(out.text, "120 27");
  EXPECT_FALSE(decoder.pending());
}

TEST(Decoder, Utf8CharactersAsCodePage437) {
  check({
      {"Latin-1 letters", {"\xc3\xa9\xc3\x9f\xc3\x87"}, "130 225 128"},
      {"box drawing, shading, blocks", {"\xe2\x94\x80\xe2\x96\x91\xe2\x96\x88"}, "196 176 219"},
      {"the ohm sign as omega", {"\xe2\x84\xa6"}, "234"},
      {"no glyph: a code of 128 or more", {"\xe2\x82\xac\xf0\x9f\x98\x80"}, "254 254"},
      {"a glyph of a control code is no control code", {"\xe2\x99\xa5\xe2\x97\x98"}, "254 254"},
      {"split over reads", {"\xe2\x96", "\x91"}, "176"},
  });
  // 0x80..0x9F are no characters there but C1 controls, never typed.
  check({{"ISO 8859-1 without UTF-8", {"\xe9\xdf\x80\xa3"}, "130 225 156"}}, false);
}

TEST(Decoder, MouseReportsInBothEncodings) {
  check({
      {"SGR left press and release", {"\x1b[<0;11;6M\x1b[<0;11;6m"}, "m(1,10,5) m(0,10,5)"},
      {"SGR middle and right",
       {"\x1b[<1;1;1M\x1b[<1;1;1m\x1b[<2;80;25M"},
       "m(4,0,0) m(0,0,0) m(2,79,24)"},
      {"SGR motion with a button and with none",
       {"\x1b[<32;12;6M\x1b[<35;13;6M"},
       "m(1,11,5) m(0,12,5)"},
      {"SGR right-button drag",
       {"\x1b[<2;5;5M\x1b[<34;6;5M\x1b[<2;6;5m"},
       "m(2,4,4) m(2,5,4) m(0,5,4)"},
      {"modifier bits are ignored", {"\x1b[<16;3;3M\x1b[<20;3;3m"}, "m(1,2,2) m(0,2,2)"},
      {"two buttons held",
       {"\x1b[<0;2;2M\x1b[<2;2;2M\x1b[<0;2;2m\x1b[<2;2;2m"},
       "m(1,1,1) m(3,1,1) m(2,1,1) m(0,1,1)"},
      {"wheel reports are dropped and leave no button down",
       {"\x1b[<64;5;5M\x1b[<65;5;5M\x1b[<64;5;5m\x1b[<35;5;5M"},
       "m(0,4,4)"},
      {"cells clamped", {"\x1b[<0;200;90M\x1b[<0;0;0m"}, "m(1,79,24) m(0,0,0)"},
      {"X10 press, motion, release",
       {"\x1b[M +&\x1b[M@,&\x1b[M#,&"},
       "m(1,10,5) m(1,11,5) m(0,11,5)"},
      {"X10 right, middle, motion with none",
       {"\x1b[M\"!!\x1b[M!!!\x1b[MC!!"},
       "m(2,0,0) m(6,0,0) m(0,0,0)"},
      {"X10 wheel dropped, far cell clamped", {"\x1b[M`!!\x1b[M \xff\xff"}, "m(1,79,24)"},
      {"a batch: press, three motions, release",
       {"\x1b[<0;2;3M\x1b[<32;3;3M\x1b[<32;4;3M\x1b[<32;5;3M\x1b[<0;5;3m"},
       "m(1,1,2) m(1,2,2) m(1,3,2) m(1,4,2) m(0,4,2)"},
      {"keys and mouse interleaved", {"a\x1b[<0;1;1Mb\x1b[Ac"}, "97 m(1,0,0) 98 0 72 99"},
      {"split SGR report", {"\x1b[<0;1", "1;6M"}, "m(1,10,5)"},
      {"split X10 report", {"\x1b[M", " +", "&"}, "m(1,10,5)"},
  });
}

TEST(Decoder, UnknownTruncatedAndGarbageAreSkippedWithoutLosingWhatFollows) {
  check({
      {"unknown CSI", {"\x1b[?1;2cq"}, "113"},
      {"bracketed paste markers", {"\x1b[200~x\x1b[201~"}, "120"},
      {"unknown SS3", {"\x1bOxq"}, "113"},
      {"CSI broken by a control byte", {"\x1b[12\rA"}, "13 65"},
      {"CSI broken by a new sequence", {"\x1b[<0;11\x1b[A"}, "0 72"},
      {"malformed SGR reports", {"\x1b[<0;1M\x1b[<0;1;1;1Mz"}, "122"},
      {"truncated CSI at the delay", {"\x1b[1;5"}, ""},
      {"truncated SGR report at the delay", {"\x1b[<0;11"}, ""},
      {"truncated X10 report at the delay", {"\x1b[M !"}, ""},
      {"X10 with a control byte",
       {"\x1b[M\x01"
        "ab"},
       "1 97 98"},
      {"stray continuation byte",
       {"\x80"
        "a"},
       "97"},
      {"invalid lead bytes",
       {"\xff\xc0\xaf"
        "b"},
       "98"},
      {"broken three-byte character",
       {"\xe2\x28"
        "a"},
       "40 97"},
      {"surrogate",
       {"\xed\xa0\x80"
        "c"},
       "99"},
      {"truncated character at the delay", {"\xe2\x96"}, ""},
  });

  // A control sequence too long to hold is dropped as it arrives, up to its final byte.
  std::string longer = "\x1b[" + std::string(100, '1');
  EXPECT_EQ(decode({longer, "1;2", "Aq"}), "113");
  // Once the delay has passed, a new batch starts afresh.
  InputDecoder decoder;
  Record out;
  decoder.feed(longer, out);
  decoder.expire(out);
  decoder.feed("A", out);
  EXPECT_EQ(out.text, "65");
}

TEST(Decoder, OnlyTheCtrlCByteIsTheBreakKey) {
  struct Case {
    const char* what;
    std::string_view bytes;
    int breaks;
  } cases[] = {
      {"Ctrl+C", "\x03", 1},
      {"Ctrl+Space: 0 and 3, no break key", "\0"sv, 0},
      {"Alt+Ctrl+C: Esc, then the break key", "\x1b\x03", 1},
      {"Ctrl+C inside a terminal string is part of it", "\x1b]x\x03y\x07", 0},
  };
  for (const Case& c : cases) {
    Record out;
    InputDecoder decoder;
    decoder.feed(c.bytes, out);
    decoder.expire(out);
    EXPECT_EQ(out.breaks, c.breaks) << c.what;
  }
}

TEST(Decoder, TerminalStringsAreDroppedWhole) {
  check({
      {"OSC to BEL",
       {"a\x1b]0;title\x07"
        "b"},
       "97 98"},
      {"OSC to ST", {"a\x1b]11;rgb:ffff/0000/0000\x1b\\b"}, "97 98"},
      {"DCS, APC, PM, SOS", {"\x1bP1$r0m\x1b\\\x1b_Gi=1;OK\x1b\\\x1b^p\x07\x1bXs\x07z"}, "122"},
      {"split over reads, the terminator too", {"a\x1b", "]0;ti", "tle\x1b", "\\b"}, "97 98"},
      {"an ESC that is no ST ends the string and counts again", {"\x1b]x\x1b[Aq"}, "0 72 113"},
      {"a lost terminator costs only the string", {"\x1b]title", "\x1b[B"}, "0 80"},
      {"Alt+] when nothing follows in time", {"\x1b]"}, "0 27"},
      {"Alt+P, Alt+_ when nothing follows in time", {"\x1bP"}, "0 25"},
  });
  // The Esc delay ends a string that never ends: what comes later is input again.
  InputDecoder decoder;
  Record out;
  decoder.feed("\x1b]unterminated", out);
  EXPECT_TRUE(decoder.pending());
  decoder.expire(out);
  decoder.feed("ok", out);
  EXPECT_EQ(out.text, "111 107");
}

// What was decoded, cut short: a failure names the first events and how many more there were.
std::string shortly(const std::string& text) {
  return text.size() <= 60 ? text
                           : text.substr(0, 60) + "... (" + std::to_string(text.size()) + ")";
}

// Every way of splitting `bytes` into two reads, and into reads of one byte each, decodes as the
// whole does: to `expected`.
void expect_split_anywhere(const std::string& bytes, const std::string& expected) {
  EXPECT_EQ(shortly(decode({bytes})), expected);
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    const std::string_view all = bytes;
    ASSERT_EQ(shortly(decode({all.substr(0, cut), all.substr(cut)})), expected) << "cut at " << cut;
  }
  Record out;
  InputDecoder decoder;
  for (char ch : bytes) decoder.feed(std::string_view(&ch, 1), out);
  decoder.expire(out);
  EXPECT_EQ(shortly(out.text), expected);
}

// A terminal's reply can be long (a clipboard read back by OSC 52, an image by APC): however
// long, all of it up to its terminator is dropped, and nothing of it is typed.
TEST(Decoder, ATerminalStringOfAnyLengthIsDroppedUpToItsTerminator) {
  const std::string base64 = "QUJDRGVmZ2hpamtsbW5vcHFyc3R1dnd4eXo0NTY3ODkrLw==";
  auto payload = [&](size_t n) {
    std::string text;
    while (text.size() < n) text += base64;
    text.resize(n);
    return text;
  };
  const std::string osc52 = "\x1b]52;c;" + payload(5000) + "\x07";
  const std::string apc = "\x1b_G" + payload(5000) + "\x1b\\";
  expect_split_anywhere("a" + osc52 + "ok", "97 111 107");
  expect_split_anywhere(apc + "ok", "111 107");
  // A million bytes, a byte a read, and in reads of 4 KiB.
  const std::string huge = "\x1b]52;c;" + payload(1000000) + "\x1b\\ok";
  Record out;
  InputDecoder decoder;
  for (char ch : huge) decoder.feed(std::string_view(&ch, 1), out);
  decoder.expire(out);
  EXPECT_EQ(shortly(out.text), "111 107");
  std::vector<std::string_view> reads;
  for (size_t at = 0; at < huge.size(); at += 4096)
    reads.push_back(std::string_view(huge).substr(at, 4096));
  EXPECT_EQ(shortly(decode(reads)), "111 107");
}

// The eight-bit forms of the introducers (CSI, SS3, OSC, DCS, APC, PM, SOS, and ST to end a
// string), as bytes and, in a UTF-8 terminal, as the characters U+0080..U+009F, start what their
// ESC forms start; no C1 control is ever typed.
TEST(Decoder, EightBitIntroducersStartTheirSequences) {
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "8-bit");
    // The control `code` as this terminal would send it.
    auto c1 = [&](unsigned char code) -> std::string {
      return utf8 ? std::string{'\xc2', static_cast<char>(code)}
                  : std::string(1, static_cast<char>(code));
    };
    const struct {
      const char* what;
      std::string bytes;
      const char* expected;
    } cases[] = {
        {"CSI: an arrow", c1(0x9b) + "A", "0 72"},
        {"CSI: a mouse report", c1(0x9b) + "<0;11;6Mz", "m(1,10,5) 122"},
        {"SS3: F1", c1(0x8f) + "P", "0 59"},
        {"OSC to BEL", "a" + c1(0x9d) + "52;c;QUJD\x07" + "b", "97 98"},
        {"OSC to ST", "a" + c1(0x9d) + "0;title" + c1(0x9c) + "b", "97 98"},
        {"DCS to the ESC form of ST", c1(0x90) + "1$r0m\x1b\\z", "122"},
        {"APC, PM, SOS", c1(0x9f) + "Gi=1" + c1(0x9c) + c1(0x9e) + "p\x07" + c1(0x98) + "s\x07z",
         "122"},
        {"any other C1 control is dropped", c1(0x85) + c1(0x84) + "q", "113"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      Record whole;
      InputDecoder decoder(utf8);
      decoder.feed(c.bytes, whole);
      decoder.expire(whole);
      EXPECT_EQ(whole.text, c.expected);
      for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
        Record out;
        InputDecoder split(utf8);
        split.feed(std::string_view(c.bytes).substr(0, cut), out);
        split.feed(std::string_view(c.bytes).substr(cut), out);
        split.expire(out);
        EXPECT_EQ(out.text, c.expected) << "cut at " << cut;
      }
    }
  }
  // Characters around them are untouched: U+00A0 and up, and a continuation byte within one.
  EXPECT_EQ(decode({"\xc2\xa3\xe2\x82\xac"}),
            decode({"\xc2\xa3"}) + " " + decode({"\xe2\x82\xac"}));
}

TEST(Decoder, MalformedAndOverLongSequencesAreDroppedWholeWhereverTheReadsSplitThem) {
  check({
      {"SGR report with a negative number", {"\x1b[<0;-5;3Mz"}, "122"},
      {"SGR report with a blank inside", {"\x1b[<0; 5;3Mz"}, "122"},
      {"parameters after an intermediate byte", {"\x1b[1 2;3Az"}, "122"},
      {"malformed, split", {"\x1b[<0;", " 5;", "3Mz"}, "122"},
  });
  // Sixty parameter bytes are a key; seventy are too many, in one read or in many.
  std::string key = "\x1b[" + std::string(58, '0') + "1A";
  std::string too_long = "\x1b[" + std::string(68, '0') + "1A";
  EXPECT_EQ(decode({key, "q"}), "0 72 113");
  EXPECT_EQ(decode({too_long + "q"}), "113");
  EXPECT_EQ(decode({too_long.substr(0, 40), too_long.substr(40), "q"}), "113");
  std::string ss3 = "\x1bO" + std::string(70, '5') + "A";
  EXPECT_EQ(decode({ss3 + "q"}), decode({ss3.substr(0, 30), ss3.substr(30), "q"}));
}

TEST(Decoder, TerminalKeyStringsComeFirst) {
  InputDecoder decoder(true, {{"\x1b"
                               "A",
                               72},
                              {"\x1b[25~", 133},
                              {"x", 59}});
  EXPECT_EQ(decode({"\x1b"
                    "A\x1b[25~x\x1b"
                    "a"},
                   decoder),
            "0 72 0 133 120 0 30");
}

}  // namespace
}  // namespace traxelon
