#include "binding/log/json_dump.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>

// The one place that uses the JSON library's internals (its serializer and
// output adapter): the top-level CMakeLists.txt accepts only the library
// versions this was tested with.
namespace drim::com::json::serialization::detail {

namespace {

// The output of one dump: the library's serializer writes into a buffer on
// the dumping thread's stack, moved to the heap only for a message longer than
// it, and the text is made from it once, at its final size. So a usual message
// takes one allocation, its text's own, and every piece is a plain copy.
class Dump_buffer final : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  Dump_buffer() noexcept = default;
  Dump_buffer(const Dump_buffer&) = delete;
  Dump_buffer& operator=(const Dump_buffer&) = delete;
  ~Dump_buffer() override = default;

  void write_character(char c) override {
    if (size_ == capacity_) {
      grow(1);
    }
    data_[size_++] = c;
  }

  void write_characters(const char* s, std::size_t length) override {
    if (capacity_ - size_ < length) {
      grow(length);
    }
    char* out = data_ + size_;
    // Most pieces are numbers of one to three digits: copies of a known size
    // are inlined, a call to copy them would cost more than the copy.
    switch (length) {
      case 1:
        std::memcpy(out, s, 1);
        break;
      case 2:
        std::memcpy(out, s, 2);
        break;
      case 3:
        std::memcpy(out, s, 3);
        break;
      default:
        std::memcpy(out, s, length);
        break;
    }
    size_ += length;
  }

  void copy_to(std::string& text) const { text.assign(data_, size_); }

 private:
  void grow(std::size_t length) {
    std::string larger(std::max(capacity_ * 2, size_ + length), '\0');
    std::memcpy(larger.data(), data_, size_);
    heap_ = std::move(larger);
    data_ = heap_.data();
    capacity_ = heap_.size();
  }

  static constexpr std::size_t local_size = 4096;

  std::array<char, local_size> local_;
  std::string heap_;
  char* data_{local_.data()};
  std::size_t capacity_{local_.size()};
  std::size_t size_{0};
};

}  // namespace

void get_json_dump(const nlohmann::json& j, std::string& text) {
  try {
    Dump_buffer buffer;
    // The serializer takes its output as a shared pointer; this one owns
    // nothing, the buffer lives on this stack for the length of the dump.
    const nlohmann::detail::output_adapter_t<char> output(
        std::shared_ptr<void>(),
        static_cast<nlohmann::detail::output_adapter_protocol<char>*>(&buffer));
    nlohmann::detail::serializer<nlohmann::json> writer(output, ' ',
                                                        nlohmann::json::error_handler_t::strict);
    writer.dump(j, false, false, 0);
    buffer.copy_to(text);
  } catch (const std::exception& error) {
    const char* what = error.what();
    text.assign(what != nullptr ? what : "");
  }
}

std::string get_json_dump(const nlohmann::json& j) {
  std::string text;
  get_json_dump(j, text);
  return text;
}

}  // namespace drim::com::json::serialization::detail
