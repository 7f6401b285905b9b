// The help compiler: turns a help source (FINGERLY.TXT) into the compiled help
// file beside it (FINGERLY.HLP).
//
// The source is read twice. The first pass collects the topic numbers, the
// longest topic name and how often each character occurs (the fifteen most
// frequent get a half-byte code of their own); the second lays the text out
// into help-window lines, codes it topic by topic and writes it behind room
// left for the tables, which are sorted and written over that room at the end.
// The file is made beside the help file without a name (or under a temporary
// one); only a finished one, committed and made read-only, is put in its
// place, so a failed or killed run leaves the old help file as it was and a
// running tutor keeps reading it.
//
// The source language, line by line (the first character decides):
//   "!"  a directive: TOPIC n name, LINE, PAGE, WIDTH n (before the first
//        topic), INDEX n and NOINDEX (after a TOPIC);
//   ";"  a comment;
//   else text of the current topic. ^A ^B ^C toggle highlights, and
//        ^D n ^E text ^E is a cross-reference to topic n.
// Text is filled into lines of Width - 4 columns: an empty line leaves a blank
// line, an indented line starts a new one, and words are never split.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace help {

enum class MessageKind {
  Error,  // ends the compilation; the new output is erased
  Warning,  // the eighth ends it as an error does
  Notice,  // shown without a prefix
};

// Where the compiler's progress, summary and messages go: the tutor's screen
// and message windows, or the standard streams of the command line.
class CompilerOutput {
 public:
  virtual ~CompilerOutput() = default;
  // Plain screen text: the banner and the summary (line ends as "\r\n").
  virtual void write(std::string_view text) = 0;
  virtual void clearToEndOfLine() = 0;
  // The running count of lines read (every 16th line), and its erasure.
  virtual void progress(std::uint32_t lines) = 0;
  virtual void endProgress() = 0;
  // A message about the source. The text is "ERROR: " or "WARNING: " and the
  // message for errors and warnings; sourceLine is the line being read (empty
  // when none is concerned) and lineNumber its number (0 when none).
  virtual void message(MessageKind kind, const std::string& text, const std::string& sourceLine,
                       std::uint32_t lineNumber) = 0;
  // A file that could not be opened, created or written; the DOS code of the
  // failure is pending.
  virtual void fileFailed(const std::string& fileName) = 0;
  // "Press any key to continue" after the summary.
  virtual void pause() = 0;
};

// The output name: the input name with its extension replaced by "HLP", spelt
// as an existing file of that name without regard to case is.
std::string HelpFileNameFor(const std::string& sourcePath);

// Compiles sourcePath into HelpFileNameFor(sourcePath). True when the help
// file was written whole (warnings under eight allowed).
bool CompileHelp(const std::string& sourcePath, CompilerOutput& output);

}  // namespace help
