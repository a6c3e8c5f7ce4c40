// The Ctrl-Break key word (0000h) in the BIOS keyboard buffer, across a DOS
// call that may take it out. DOSBox's console device, asked for its device
// information, takes a 0000h that waits at the head of the buffer out of it
// as no key, and INT 21h 4400h and 4401h each ask it twice. Without this, a
// Ctrl-Break typed before the program asks whether its standard input and
// output are the console never reaches the wait for a key, which takes the
// key after it instead, or waits for ever.
#ifndef DOORHOP_PLATFORM_MSDOS_CTRL_BREAK_WORD_H_
#define DOORHOP_PLATFORM_MSDOS_CTRL_BREAK_WORD_H_

#include <cstdint>

namespace doorhop::platform::msdos {

/// Made before such a call, it notes the Ctrl-Break words at the head of
/// the buffer; at its end, when the call has taken some of them and nothing
/// else (the head has moved on over them alone, and no key typed meanwhile
/// has filled their slots), it puts the head back on the first. A buffer
/// that was cleared or filled up meanwhile is left as it is.
class CtrlBreakWordsKept {
 public:
  CtrlBreakWordsKept();
  ~CtrlBreakWordsKept();
  CtrlBreakWordsKept(const CtrlBreakWordsKept&) = delete;
  CtrlBreakWordsKept& operator=(const CtrlBreakWordsKept&) = delete;

 private:
  std::uint16_t head;  // the head's offset in the BIOS data area
  int words = 0;       // Ctrl-Break words from there on
};

}  // namespace doorhop::platform::msdos

#endif  // DOORHOP_PLATFORM_MSDOS_CTRL_BREAK_WORD_H_
