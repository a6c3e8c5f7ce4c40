/*
 * Polls and reads keys through INT 16h; the constructor's one look at the BIOS flags fixes which
 * set of functions both calls use.
 */
#include "platform/msdos/msdos_keyboard.h"

#include "platform/msdos/runtime/real_mode.h"

namespace doorhop::platform::msdos {
namespace {

using runtime::Interrupt;
using runtime::Registers;

// The BIOS data area's keyboard flags: bit 4, an enhanced keyboard.
constexpr std::uint16_t kKeyboardFlags = 0x96;

}  // namespace

MsDosKeyboard::MsDosKeyboard()
    : enhanced((runtime::PeekByte(runtime::kBiosData, kKeyboardFlags) & 0x10) != 0) {}

bool MsDosKeyboard::KeyWaiting() {
  Registers r;
  r.ax = enhanced ? 0x1100 : 0x0100;
  Interrupt<0x16>(r);
  // ZF set means an empty buffer; a key that is found stays there for ReadKey.
  if (!r.zero) return true;
  runtime::GiveUpTimeSlice();
  return false;
}

KeyWord MsDosKeyboard::ReadKey() {
  Registers r;
  r.ax = enhanced ? 0x1000 : 0x0000;
  Interrupt<0x16>(r);
  return r.AX();
}

}  // namespace doorhop::platform::msdos
