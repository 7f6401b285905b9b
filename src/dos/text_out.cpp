/*
 * Appends text to memory when there is no stream, otherwise flushes the tied stream before
 * writing; one short write marks failure for good.
 */
#include "dos/text_out.h"

namespace platform {

TextOut& TextOut::operator<<(std::string_view text) {
  if (file_ == nullptr) {
    kept_ += text;
    return *this;
  }
  if (tied_ != nullptr && tied_->file_ != nullptr) std::fflush(tied_->file_);
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
  return *this;
}

}  // namespace platform
