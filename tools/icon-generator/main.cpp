// icon-generator <content folder>: draws the interface's icons from the Debian fonts into the
// content (atlases, sprite descriptors, the fonts' licences).
#include <iostream>

#include "tools/icon-generator/generator.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: icon-generator <content folder>\n";
    return 2;
  }
  icon_generator::Output out;
  std::string error;
  if (!icon_generator::Generate(icon_generator::Fonts{}, out, error) ||
      !icon_generator::Write(out, argv[1], error)) {
    std::cerr << "icon-generator: " << error << "\n";
    return 1;
  }
  std::cout << "icon-generator: " << out.images.size() << " atlases, " << out.texts.size()
            << " files\n";
  return 0;
}
