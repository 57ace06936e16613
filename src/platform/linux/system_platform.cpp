/*
 * Builds the Linux platform on the first call and returns that same object afterwards. The parts
 * are declared before the Platform that refers to them, so at exit they are destroyed after it.
 */
#include <iostream>

#include "platform/linux/linux_platform.h"

namespace tarvik::platform {

Platform& system_platform() {
  static linux_impl::CupsModuleSpooler spooler;
  static linux_impl::PosixNetwork network;
  static linux_impl::PosixSerial serial;
  static linux_impl::BluezBluetooth bluetooth;
  static linux_impl::PosixLauncher launcher;
  static linux_impl::PosixDataFolder data;
  static linux_impl::TextModuleFonts fonts;
  static linux_impl::SvgModuleRasteriser svg;
  static Platform platform{spooler, network, serial, bluetooth, launcher, data, std::cerr, fonts, svg, &linux_words};
  return platform;
}

}  // namespace tarvik::platform
