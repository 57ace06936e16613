/*
 * Reads a print target from tagged JSON and derives the port name, baud rate and address text that
 * are used to open it. The "type" tag selects one of three variants, whose field list fills the
 * matching struct, which is then wrapped in the PrintTarget variant.
 */
#include "printer/target.h"

namespace tarvik::printer {

using json::Field;
using json::Json;
using json::Source;

namespace {

template <class T>
json::Variant<PrintTarget> variant(std::string_view tag, const char* expecting, std::vector<Field<T>> fields) {
  // The field list is moved into the closure because the reader outlives this call; `expecting`
  // stays a bare pointer, so it must be a string literal or live as long.
  return {tag, [expecting, fields = std::move(fields)](const Json& v, Source source) -> Result<PrintTarget> {
            auto r = json::read_struct<T>(v, expecting, fields, source);
            if (!r) return std::move(r).take_error();
            return PrintTarget{std::move(r).value()};
          }};
}

}  // namespace

Result<PrintTarget> read_print_target(const Json& value) {
  // Built once, on the first call, and shared by later ones.
  static const std::vector<json::Variant<PrintTarget>> variants = {
      variant<SerialTarget>(
          "serial", "struct variant PrintTarget::Serial",
          {
              json::field("portName", true, &SerialTarget::port_name, json::read_string),
              json::field("baudRate", false, &SerialTarget::baud_rate,
                          [](const Json& v) { return json::read_nullable<std::uint32_t>(v, json::read_u32); }),
          }),
      variant<SpoolerTarget>("spooler", "struct variant PrintTarget::Spooler",
                             {json::field("printerName", true, &SpoolerTarget::printer_name, json::read_string)}),
      variant<TcpTarget>("tcp", "struct variant PrintTarget::Tcp",
                         {
                             json::field("ip", true, &TcpTarget::ip, json::read_string),
                             json::field("port", true, &TcpTarget::port, json::read_u16),
                         }),
  };
  return json::read_tagged(value, "type", "PrintTarget", variants);
}

std::string base_port_name(const SerialTarget& target) {
  // "COM3 (USB)" gives "COM3"; without a space find returns npos and the whole name is kept.
  return target.port_name.substr(0, target.port_name.find(' '));
}

std::uint32_t effective_baud_rate(const SerialTarget& target) {
  // value_or folds absent and zero together, so the dereference happens only when a value is
  // there.
  return target.baud_rate.value_or(0) != 0 ? *target.baud_rate : 9600;
}

std::string tcp_address_text(const TcpTarget& target) { return target.ip + ":" + std::to_string(target.port); }

}  // namespace tarvik::printer
