#include "binding/log/json.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

namespace drim::com::json::serialization {

namespace detail {

namespace {

using Object = nlohmann::json::object_t;

// The longest word is a type word of a few letters; "generated_type" is the
// longest in use. Longer words are written through a heap key.
constexpr std::size_t key_capacity = 64;

// Sets `key` of `object` to `value`, as operator[] followed by assignment
// does, building the key text once in place.
void set(nlohmann::json& object, const char* key, std::size_t size, nlohmann::json value) {
  if (object.is_null()) {
    object = Object();
  }
  if (!object.is_object()) {
    // The library's own refusal, with its own text.
    object[std::string(key, size)] = std::move(value);
    return;
  }
  auto& members = object.get_ref<Object&>();
  members.insert_or_assign(std::string(key, size), std::move(value));
}

// Writes "<number>_<word>" into `buffer` and returns its length; `number` is
// the decimal digits, or the padding with its last characters replaced by them.
std::size_t write_key(std::array<char, key_capacity>& buffer, std::uint64_t position,
                      std::string_view padding, std::string_view word) {
  std::array<char, 20> digits;
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), position);
  static_cast<void>(error);  // twenty digits hold every 64-bit number
  const auto count = static_cast<std::size_t>(end - digits.data());
  const std::size_t lead = padding.size() > count ? padding.size() - count : 0;
  const std::size_t size = lead + count + 1 + word.size();
  if (size > buffer.size()) {
    return 0;
  }
  char* out = buffer.data();
  out = std::copy_n(padding.data(), lead, out);
  out = std::copy_n(digits.data(), count, out);
  *out++ = '_';
  std::copy_n(word.data(), word.size(), out);
  return size;
}

void set_positioned(nlohmann::json& object, std::uint64_t position, std::string_view padding,
                    const char* word, nlohmann::json value) {
  const std::string_view word_text = word;
  std::array<char, key_capacity> buffer;
  const std::size_t size = write_key(buffer, position, padding, word_text);
  if (size != 0) {
    set(object, buffer.data(), size, std::move(value));
    return;
  }
  std::string number = std::to_string(position);
  if (padding.size() > number.size()) {
    number.insert(0, padding.substr(0, padding.size() - number.size()));
  }
  const std::string key = positioned_key(number, word);
  set(object, key.data(), key.size(), std::move(value));
}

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

  std::array<char, 4 * 1024> local_;
  std::string heap_;
  char* data_{local_.data()};
  std::size_t capacity_{local_.size()};
  std::size_t size_{0};
};

}  // namespace

nlohmann::json member_value(const members::Leaf_view& leaf) {
  if (leaf.kind == members::Kind::byte_array || leaf.kind == members::Kind::byte_vector) {
    if (leaf.size == 0) {
      return nlohmann::json::array();
    }
    return nlohmann::json(nlohmann::json::array_t(leaf.data, leaf.data + leaf.size));
  }
  return nlohmann::json(leaf.number);
}

nlohmann::json handles_value(const Handles& handles) {
  nlohmann::json::array_t list;
  list.reserve(handles.size());
  for (const auto& handle : handles) {
    list.emplace_back(handle);
  }
  return nlohmann::json(std::move(list));
}

void Serialization_helper::put(nlohmann::json& data, const std::string& padding, const char* word,
                               nlohmann::json value) {
  set_positioned(data, counter, padding, word, std::move(value));
  ++counter;
}

nlohmann::json& Serialization_helper::data_of(nlohmann::json& message) {
  nlohmann::json& data = message["2_data"];
  if (!data.is_object()) {
    data = nlohmann::json::object();
  }
  return data;
}

namespace {

// Calls visit(position) for the positions 1..count in the byte order of their
// keys: below one position come first the positions it prefixes, then itself.
template <typename Visit>
void in_key_order(std::size_t position, std::size_t count, Visit& visit) {
  for (std::size_t digit = 0; digit < 10; ++digit) {
    const std::size_t longer = position * 10 + digit;
    if (longer > count) {
      break;
    }
    in_key_order(longer, count, visit);
  }
  visit(position);
}

// Below this depth the library tears the rest of a tree apart by itself.
constexpr int release_depth = 16;

void release_at(nlohmann::json& j, int depth) noexcept {
  if (depth == release_depth) {
    return;
  }
  if (j.is_array()) {
    auto& items = j.get_ref<nlohmann::json::array_t&>();
    for (auto& item : items) {
      if (item.is_structured()) {
        release_at(item, depth + 1);
      }
    }
    items.clear();
  } else if (j.is_object()) {
    auto& members = j.get_ref<Object&>();
    for (auto& member : members) {
      if (member.second.is_structured()) {
        release_at(member.second, depth + 1);
      }
    }
    members.clear();
  }
}

}  // namespace

nlohmann::json result_object(const members::Leaf_view* leaves, std::size_t count) {
  Object object;
  auto place = [leaves, &object](std::size_t position) {
    const members::Leaf_view& leaf = leaves[position - 1];
    std::array<char, key_capacity> buffer;
    const std::size_t size = write_key(buffer, position, {}, leaf.word);
    if (size == 0) {
      object.insert_or_assign(positioned_key(std::to_string(position), leaf.word),
                              member_value(leaf));
      return;
    }
    object.emplace_hint(object.end(), std::piecewise_construct,
                        std::forward_as_tuple(buffer.data(), size),
                        std::forward_as_tuple(member_value(leaf)));
  };
  for (std::size_t first = 1; first < 10 && first <= count; ++first) {
    in_key_order(first, count, place);
  }
  return nlohmann::json(std::move(object));
}

void release(nlohmann::json& j) noexcept { release_at(j, 0); }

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

}  // namespace detail

void Json_serializer::put(const members::Leaf_view& leaf) {
  detail::set_positioned(json, counter, {}, leaf.word, detail::member_value(leaf));
  ++counter;
}

}  // namespace drim::com::json::serialization
