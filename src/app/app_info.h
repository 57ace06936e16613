#pragma once

// The fixed application description, compiled in.
namespace tarvik::app {

inline constexpr const char* product_name = "Tarvik Print";
inline constexpr const char* version = "1.0.0";
inline constexpr const char* identifier = "com.tarvik.print.desktop";
inline constexpr const char* package_name = "tarvik-print-desktop";
inline constexpr const char* package_description = "Tarvik Print Desktop";

}  // namespace tarvik::app
