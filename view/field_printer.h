// The printer of vorlix-cli info: each field is printed, "name: value", as
// the format's own reader reads it (through that reader's field observer),
// so that a damaged file shows every field that could be read before its
// error.
#pragma once

#include "io/buffered_reader.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

class FieldPrinter {
public:
    FieldPrinter(BufferedReader& reader, std::FILE* out) : m_reader(reader), m_out(out) {}

    BufferedReader& Reader() { return m_reader; }

    void Text(const std::string& name, const std::string& value) {
        std::fprintf(m_out, "%s: %s\n", name.c_str(), value.c_str());
    }
    // The number, and after it in brackets what it means when meaning is not empty.
    void Number(const std::string& name, std::int64_t value, const std::string& meaning = std::string()) {
        Text(name, std::to_string(value) + (meaning.empty() ? "" : " (" + meaning + ")"));
    }

    // count bytes (at most 64) as hexadecimal pairs, and as text in quotes
    // where showText is set and all are printable.
    void Bytes(const std::string& name, const std::uint8_t* bytes, std::size_t count, bool showText) {
        std::string value;
        bool printable = true;
        for (std::size_t i = 0; i < count; ++i) {
            char pair[4];
            std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
            value += (i > 0 ? " " : "") + std::string(pair);
            printable = printable && bytes[i] >= 0x20 && bytes[i] < 0x7F;
        }
        if (showText && printable) value += " \"" + std::string(bytes, bytes + count) + "\"";
        Text(name, value);
    }
private:
    BufferedReader& m_reader;
    std::FILE* m_out;
};

class InputFile;

// The bytes after those a format describes: taken from the file's size when
// it is known, else read and counted to the end.
std::uint64_t BytesLeft(BufferedReader& reader, InputFile& input);

// The printers of each kind, from a reader at the start of the file.
void PrintBmFields(FieldPrinter& print);
void PrintMatFields(FieldPrinter& print, const std::string& path);
void PrintPalFields(FieldPrinter& print, bool listColours);
void PrintCmpFields(FieldPrinter& print, bool listColours);
void PrintDarkForcesCmpFields(FieldPrinter& print);
