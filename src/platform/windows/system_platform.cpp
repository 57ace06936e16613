/*
 * Builds the Windows back ends and the Platform that joins them on the first call and returns the
 * same object afterwards; the back ends come first because the Platform is constructed from them.
 */
#include <iostream>

#include "platform/windows/windows_platform.h"

namespace tarvik::platform {

Platform& system_platform() {
  static windows_impl::WinspoolSpooler spooler;
  static windows_impl::WinsockNetwork network;
  static windows_impl::Win32Serial serial;
  static windows_impl::RegistryBluetooth bluetooth;
  static windows_impl::Win32Launcher launcher;
  static windows_impl::Win32DataFolder data;
  static windows_impl::FontFolderFonts fonts;
  static windows_impl::NoSvgRasteriser svg;
  static Platform platform{spooler, network, serial, bluetooth, launcher, data, std::cerr, fonts, svg};
  return platform;
}

}  // namespace tarvik::platform
