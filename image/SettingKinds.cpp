/*
 * Builds the rows of the settings catalogue. Each factory fills a Setting with its names, its
 * kind, the bits it owns, and read and write closures that turn image bytes into the texts a page
 * shows and back. Fields go through ReadField and WriteField, which change only the masked bits of
 * one byte, so settings that share a byte leave each other alone. A writer returns an empty string
 * on success or the reason the text was refused, and it changes the image only after the text
 * passes every check. The value-list helpers build the texts these rows choose from.
 */
#include "SettingKinds.h"

#include "RadioImage.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <memory>

namespace k900 {

namespace {

// All ones in the low width bits: width 3 gives 7, width 8 gives 0xFF.
int MaskAt0(int width)
{
    return (1 << width) - 1;
}

int ReadField(const CRadioImage& image, BitField at)
{
    // Shifts the field down, then masks it: byte 0xF7 with shift 2 and width 3 gives 0x3D & 7 = 5.
    return (image.ReadByte(at.offset) >> at.shift) & MaskAt0(at.width);
}

void WriteField(CRadioImage& image, BitField at, int value)
{
    // Only the field's bits change. With shift 2 and width 3 the mask is 0x1C; writing 5 into byte
    // 0xFF keeps 0xE3, adds 5 << 2 = 0x14 and stores 0xF7. A value too wide for the field is cut
    // by the mask rather than spilling into neighbouring bits.
    const int mask = MaskAt0(at.width) << at.shift;
    const int keep = image.ReadByte(at.offset) & ~mask;
    image.WriteByte(at.offset, static_cast<std::uint8_t>(keep | ((value << at.shift) & mask)));
}

OwnedBits Owned(BitField at)
{
    // The field's bits as an owned mask, the form the catalogue and SettingReader compare byte by
    // byte.
    return {at.offset, static_cast<std::uint8_t>(MaskAt0(at.width) << at.shift)};
}

std::vector<OwnedBits> Bytes(int offset, int width)
{
    // Whole bytes offset .. offset + width - 1, each owned with mask 0xFF.
    return k900::Bytes({{offset, width}});
}

Setting Named(Names names, SettingKind kind)
{
    Setting s;
    s.name = std::move(names.name);
    s.label = std::move(names.label);
    s.area = names.area;
    s.kind = kind;
    return s;
}

std::string NotInList(const std::string& text)
{
    return "\"" + text + "\" is not one of the values of the list";
}

// The first character allowed refuses, as a reason; empty when all pass.
std::string CheckCharacters(const std::string& text, int maxLength, const std::function<bool(char)>& allowed,
                            const std::string& domain)
{
    if (static_cast<int>(text.size()) > maxLength)
        return "\"" + text + "\" is longer than " + std::to_string(maxLength) + " characters";
    for (char c : text)
        if (!allowed(c)) return "\"" + text + "\" holds a character outside " + domain;
    return {};
}

std::function<std::string(const CRadioImage&)> Fixed(std::string text)
{
    // An empty fallback gives an empty function, so the row has no fallback, and a new
    // configuration leaves its bytes as MakeNew made them.
    if (text.empty()) return {};
    return [text](const CRadioImage&) { return text; };
}

int ModelOf(const CRadioImage& image)
{
    return image.ModelCode();
}

}  // namespace

std::vector<std::string> NumberList(int first, int last, int step)
{
    std::vector<std::string> out;
    // Stops at the last value not past last: NumberList(1, 10, 3) gives "1", "4", "7", "10".
    for (int n = first; n <= last; n += step) out.push_back(std::to_string(n));
    return out;
}

std::vector<std::string> StepTexts(int first, int last, double step, const char* format)
{
    // "%0.<n>f" without the C library's locale: the program may run with a
    // decimal comma in its environment, the radio's texts never have one.
    // Counting n keeps every list ending exactly on its last value.
    const char* dot = std::strchr(format, '.');
    // The digit after the dot is the count of decimals: "%0.2f" gives 2, and a format without a
    // dot gives 0. Only that one digit is read.
    const int decimals = dot ? dot[1] - '0' : 0;
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) {
        char buf[64];
        // Each value is n times step rather than a running sum: first 0, last 3, step 0.5 with
        // "%0.1f" gives "0.0", "0.5", "1.0", "1.5".
        const auto end = std::to_chars(buf, buf + sizeof buf, n * step, std::chars_format::fixed, decimals).ptr;
        out.emplace_back(buf, end);
    }
    return out;
}

std::vector<std::string> WithOff(std::vector<std::string> texts)
{
    // "OFF" becomes index 0, so every other text's stored index moves up by one.
    texts.insert(texts.begin(), "OFF");
    return texts;
}

const std::vector<std::string>& OffOn()
{
    static const std::vector<std::string> list{"OFF", "ON"};
    return list;
}

bool IsPrintable(char c)
{
    // Space through tilde.
    return c >= 0x20 && c <= 0x7E;
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsDtmfDigit(char c)
{
    return IsDecimalDigit(c) || (c >= 'A' && c <= 'D') || c == '*' || c == '#';
}

Setting Custom(Names names, SettingKind kind, std::string domain, std::vector<OwnedBits> owned)
{
    Setting s = Named(std::move(names), kind);
    s.domain = std::move(domain);
    s.owned = std::move(owned);
    return s;
}

std::vector<OwnedBits> Bytes(std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<OwnedBits> owned;
    for (auto [at, count] : ranges)
        for (int i = 0; i < count; ++i) owned.push_back({at + i, 0xFF});
    return owned;
}

std::uint8_t OwnedMask(const Setting& setting, int offset)
{
    std::uint8_t mask = 0;
    // Several entries may name the same byte; their masks are joined.
    for (const OwnedBits& b : setting.owned)
        if (b.offset == offset) mask |= b.mask;
    return mask;
}

Setting ModelChoice(Names names, BitField at, int model, std::function<std::vector<std::string>(int model)> texts,
                    std::function<std::string(int model)> fallback)
{
    Setting s = Named(std::move(names), SettingKind::Choice);
    // The list for the catalogue's model is made once and shared by both closures. For an image of
    // another model, the list is made again on each read or write.
    s.choices = texts(model);
    const auto list = std::make_shared<const std::vector<std::string>>(s.choices);
    s.owned = {Owned(at)};
    // The model of the image decides the list; it is the same model as the
    // catalogue was made for unless the model setting changes on the way.
    s.read = [at, texts, list, model](const CRadioImage& image) -> std::optional<std::string> {
        const auto& texts_ = ModelOf(image) == model ? *list : texts(ModelOf(image));
        const int index = ReadField(image, at);
        // A stored index past the list's end gives no text, so the value shows as unknown instead
        // of being read from outside the list.
        if (index >= static_cast<int>(texts_.size())) return std::nullopt;
        return texts_[index];
    };
    s.write = [at, texts, list, model](CRadioImage& image, const std::string& text) -> std::string {
        const auto& texts_ = ModelOf(image) == model ? *list : texts(ModelOf(image));
        const auto it = std::find(texts_.begin(), texts_.end(), text);
        if (it == texts_.end()) return NotInList(text);
        WriteField(image, at, static_cast<int>(it - texts_.begin()));
        return {};
    };
    // The fallback also follows the model of the image it is written to, not the model the row was
    // made for.
    if (fallback) s.fallback = [fallback](const CRadioImage& image) { return fallback(ModelOf(image)); };
    return s;
}

Setting Choice(Names names, BitField at, std::vector<std::string> texts, std::string fallback)
{
    std::vector<int> codes(texts.size());
    // In a plain choice each text's code is its index: 0, 1, 2 and so on.
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<int>(i);
    return CodedChoice(std::move(names), at, std::move(texts), std::move(codes), std::move(fallback));
}

Setting CodedChoice(Names names, BitField at, std::vector<std::string> texts, std::vector<int> codes,
                    std::string fallback)
{
    Setting s = Named(std::move(names), SettingKind::Choice);
    s.choices = texts;
    s.owned = {Owned(at)};
    const auto shared = std::make_shared<const std::pair<std::vector<std::string>, std::vector<int>>>(std::move(texts), std::move(codes));
    s.read = [at, shared](const CRadioImage& image) -> std::optional<std::string> {
        const auto& [texts, codes] = *shared;
        // The first entry holding the stored code wins; a code that no entry has gives no text.
        const auto it = std::find(codes.begin(), codes.end(), ReadField(image, at));
        if (it == codes.end()) return std::nullopt;
        return texts[it - codes.begin()];
    };
    s.write = [at, shared](CRadioImage& image, const std::string& text) -> std::string {
        const auto& [texts, codes] = *shared;
        const auto it = std::find(texts.begin(), texts.end(), text);
        if (it == texts.end()) return NotInList(text);
        // The stored number is the chosen text's code, not its place in the list.
        WriteField(image, at, codes[it - texts.begin()]);
        return {};
    };
    s.fallback = Fixed(std::move(fallback));
    return s;
}

Setting Flag(Names names, int offset, std::uint8_t mask, bool fallbackOn, bool inverted)
{
    Setting s = Named(std::move(names), SettingKind::Choice);
    s.choices = OffOn();
    s.owned = {{offset, mask}};
    s.read = [offset, mask, inverted](const CRadioImage& image) -> std::optional<std::string> {
        const bool set = (image.ReadByte(offset) & mask) != 0;
        // Inverted flips the meaning: with inverted set, a set bit reads "OFF".
        return std::string(set != inverted ? "ON" : "OFF");
    };
    s.write = [offset, mask, inverted](CRadioImage& image, const std::string& text) -> std::string {
        if (text != "ON" && text != "OFF") return NotInList(text);
        // The wanted bit state is "ON" xor inverted, so writing "ON" to an inverted flag asks for
        // the bit to be clear.
        image.SetFlag(offset, mask, (text == "ON") != inverted);
        return {};
    };
    s.fallback = Fixed(fallbackOn ? "ON" : "OFF");
    return s;
}

Setting Number(Names names, BitField at, int low, int high)
{
    Setting s = Named(std::move(names), SettingKind::Number);
    s.low = low;
    s.high = high;
    // The domain text shows the range, for example "0..15".
    s.domain = std::to_string(low) + ".." + std::to_string(high);
    s.owned = {Owned(at)};
    s.read = [at, low, high](const CRadioImage& image) -> std::optional<std::string> {
        const int value = ReadField(image, at);
        // A stored value outside low..high reads as no text rather than a number the writer would
        // refuse.
        if (value < low || value > high) return std::nullopt;
        return std::to_string(value);
    };
    s.write = [at, low, high](CRadioImage& image, const std::string& text) -> std::string {
        const std::string reason = text + " is outside " + std::to_string(low) + ".." + std::to_string(high);
        // Only one to four decimal digits pass, so stoi never meets a sign, a space or a number
        // too big for an int. "12a", "-1" and "" are refused with the same reason.
        if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), IsDecimalDigit)) return reason;
        const int value = std::stoi(text);
        if (value < low || value > high) return reason;
        WriteField(image, at, value);
        return {};
    };
    return s;
}

Setting Text(Names names, int offset, int width, int maxLength, std::function<bool(char)> allowed,
             std::string domain, std::string fallback)
{
    Setting s = Named(std::move(names), SettingKind::Text);
    s.domain = "at most " + std::to_string(maxLength) + " characters, " + domain;
    // For a text row, high carries the length limit.
    s.high = maxLength;
    s.owned = Bytes(offset, width);
    s.read = [offset, width](const CRadioImage& image) -> std::optional<std::string> {
        return image.ReadText(offset, width);
    };
    s.write = [offset, width, maxLength, allowed, domain](CRadioImage& image, const std::string& text) {
        std::string reason = CheckCharacters(text, maxLength, allowed, domain);
        // The image is written only when the length and every character have passed; otherwise it
        // stays untouched and the reason is returned.
        if (reason.empty()) image.WriteText(offset, text, width);
        return reason;
    };
    s.fallback = Fixed(std::move(fallback));
    return s;
}

Setting DtmfDigits(Names names, int offset, int width, int maxLength)
{
    Setting s = Named(std::move(names), SettingKind::Digits);
    s.domain = "at most " + std::to_string(maxLength) + " of 0-9, A-D, *, #";
    s.high = maxLength;
    s.owned = Bytes(offset, width);
    s.read = [offset, width](const CRadioImage& image) -> std::optional<std::string> {
        return image.ReadDtmfDigits(offset, width);
    };
    s.write = [offset, width, maxLength](CRadioImage& image, const std::string& text) {
        std::string reason = CheckCharacters(text, maxLength, IsDtmfDigit, "0-9, A-D, *, #");
        if (reason.empty()) image.WriteDtmfDigits(offset, text, width);
        return reason;
    };
    return s;
}

Setting PackedDigits(Names names, int offset, int width, int minLength, int maxLength,
                     std::function<bool(char)> allowed, std::string domain)
{
    Setting s = Named(std::move(names), SettingKind::Digits);
    s.domain = std::to_string(minLength) + " to " + std::to_string(maxLength) + " of " + domain + ", or none";
    s.low = minLength;
    s.high = maxLength;
    // The row owns width / 2 bytes: width 16 owns 8.
    s.owned = Bytes(offset, width / 2);
    s.read = [offset, width](const CRadioImage& image) -> std::optional<std::string> {
        return image.ReadPackedDigits(offset, width, false);
    };
    s.write = [=](CRadioImage& image, const std::string& text) {
        std::string reason = CheckCharacters(text, maxLength, allowed, domain);
        // Empty text skips the minimum, meaning none. With minLength 3, "12" is refused while ""
        // and "123" pass.
        if (reason.empty() && !text.empty() && static_cast<int>(text.size()) < minLength)
            reason = "\"" + text + "\" is shorter than " + std::to_string(minLength) + " characters";
        if (reason.empty()) image.WritePackedDigits(offset, text, width, false);
        return reason;
    };
    return s;
}

}  // namespace k900
