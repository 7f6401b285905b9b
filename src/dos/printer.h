// The printer "LPT1" over Linux: the system print spooler (lp) when one is
// installed, otherwise the file LPT1.TXT in a given folder, appended to; or a
// destination named on the command line: a file to append to, or a command
// that receives the printed text on its standard input.
//
// Text handed to the printer is code page 437. The spooler and LPT1.TXT get
// it as UTF-8, so that accented names print and read right on this system; a
// named file or command gets UTF-8 when the locale asks for UTF-8, else the
// code page's bytes as they are.
//
// Like the DOS device, a failure to open leaves a pending I/O code; failed
// writes are remembered and reported by close(), which leaves the first one
// pending (160 "Device Write Fault" when the spooler or command fails).
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dos/dos.h"

namespace platform {

struct PrinterDestination {
  enum class Kind {
    Spooler,  // "LPT1": lp when installed, else LPT1.TXT in the fallback folder
    File,  // appended to
    Command,  // run by /bin/sh -c, the text on its standard input
  };
  Kind kind = Kind::Spooler;
  std::string target;  // the file's path or the command line
};

// The destination a --printer value names: "|COMMAND" a command, anything
// else a file. Nothing for an empty file name or an empty command.
std::optional<PrinterDestination> parsePrinterDestination(std::string_view value);

// True when the locale the environment names (LC_ALL, else LC_CTYPE, else
// LANG) uses UTF-8.
bool localeIsUtf8();

// The path of an executable named `program` in the folders of a PATH-style
// list; nothing when there is none.
std::optional<std::string> findInPath(std::string_view program, std::string_view pathList);

inline constexpr int kDeviceWriteFault = 160;

class PrinterPort {
 public:
  // What the port needs to know of the world; tests set both.
  struct Environment {
    std::string pathList;  // where to look for the spooler (PATH)
    bool utf8Locale = false;
  };
  // The process's own PATH and locale.
  static Environment fromProcess();

  explicit PrinterPort(Environment environment = fromProcess());
  // Takes effect at the next open().
  void setEnvironment(Environment environment) { environment_ = std::move(environment); }
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Opens the destination; the fallback folder ("" the current one, else it
  // ends with "/") holds LPT1.TXT. False, with a pending I/O code, when it
  // cannot be opened.
  bool open(const PrinterDestination& destination, const std::string& fallbackFolder);
  bool isOpen() const { return fd_ >= 0; }
  // What the destination is called in messages: "LPT1 (lp)", the path of
  // LPT1.TXT or of the file, or "|" and the command.
  const std::string& name() const { return name_; }
  // Where the output of the last open() went.
  enum class Went { Spooler, Lpt1Txt, File, Command };
  Went went() const { return went_; }
  // The name of the destination open() would use, for a message before it opens.
  std::string nameOf(const PrinterDestination& destination,
                     const std::string& fallbackFolder) const;

  // Sends code page 437 text. After a failure nothing more is sent; the
  // failure is reported by close().
  void write(std::string_view cp437Text);
  // True while every write has gone through.
  bool writesOk() const { return error_ == 0; }
  // Ends the output: for the spooler and commands, waits for them to finish.
  // False, with the first failure's code pending, when anything failed.
  bool close();
  // After a failed close of the spooler or a command: the first line it
  // wrote on its error output (which never reaches the tutor's screen),
  // printable characters only; "" when it said nothing or did not fail.
  const std::string& failureDetail() const { return failureDetail_; }

 private:
  bool openFile(const std::string& path, bool fallback);
  bool spawn(const char* const argv[]);
  void fail(int code);
  void keepFailureDetail();

  Environment environment_;
  int fd_ = -1;
  pid_t child_ = -1;
  bool toUtf8_ = false;
  Went went_ = Went::Spooler;
  int error_ = 0;
  std::string name_;
  // The child's error output, kept to explain a failure.
  int errorOutput_ = -1;
  std::string failureDetail_;
  // SIGPIPE is ignored while a pipe is open, so a command that ends early
  // makes writes fail instead of ending the program.
  bool sigpipeSaved_ = false;
  struct sigaction savedSigpipe_ {};
};

}  // namespace platform
