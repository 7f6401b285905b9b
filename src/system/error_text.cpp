/*
 * Turns error numbers into the English messages shown for them. CommandErrorText answers zero and
 * its own negative codes itself and hands every other number to ErrorText, so the two share one
 * list of DOS and run-time messages.
 */
#include <string>

#include "system/message_window.h"

namespace sys {

// A number without a case, such as 7, 9 or 13, gives "Unspecified Error". So does 0, so a caller
// must rule out success before asking for a text.
std::string ErrorText(int code) {
  switch (code) {
    case 1: return "Invalid DOS function code";
    case 2: return "File not found";
    case 3: return "Path not found";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 6: return "Invalid file handle";
    case 8: return "Not enough memory";
    // DosErrorOf returns 10 when the arguments and environment are too large (E2BIG), and 11 when
    // the file is not a runnable program (ENOEXEC).
    case 10: return "Invalid Environment";
    case 11: return "Invalid Format";
    case 12: return "Invalid file access code";
    case 15: return "Invalid drive number";
    case 16: return "Cannot remove current directory";
    case 17: return "Cannot rename across drives";
    case 18: return "File does not exist";
    case 100: return "Disk read error";
    case 101: return "Disk write error";
    case 102: return "File not assigned";
    case 103: return "File not open";
    case 104: return "File not open for input";
    case 105: return "File not open for output";
    case 106: return "Invalid numeric format";
    case 120: return "Not a regular file";  // a link, FIFO or device (platform::dos)
    case 150: return "Disk is Write-Protected";
    case 151: return "Unknown Unit";
    case 152: return "Drive not Ready";
    case 153: return "Unknown Command";
    case 154: return "CRC Error in Data";
    case 155: return "Bad Drive Request Structure Length";
    case 156: return "Disk Seek Error";
    case 157: return "Unknown Media Type";
    case 158: return "Sector Not Found";
    case 159: return "Printer Out of Paper";
    case 160: return "Device Write Fault";
    case 161: return "Device Read Fault";
    case 162: return "Hardware Failure";
    case 200: return "Division by zero";
    case 201: return "Range check error";
    case 202: return "Stack overflow error";
    case 203: return "Heap overflow error";
    case 204: return "Invalid pointer operation";
    default: return "Unspecified Error";
  }
}

// For example, -4 is answered here, 5 becomes "File access denied" through ErrorText, and -5 ends
// as "Unspecified Error".
std::string CommandErrorText(int code) {
  switch (code) {
    // Success needs its own case, since ErrorText would describe 0 as an error.
    case 0: return "";
    case -1: return "Insufficient Memory to Store Free List";
    case -2: return "DOS Setblock Error before EXEC call";
    case -3: return "DOS Setblock Error after EXEC call";
    case -4: return "Insufficient Memory to Run DOS command";
    default: return ErrorText(code);
  }
}

}  // namespace sys
