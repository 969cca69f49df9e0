/*
 * Registers the importer type with the engine under its string name.
 */
#include "data/content/voxels_importer.h"

ENGINE_REGISTER_TYPE(Utils::VoxelsImporter, "Utils.VoxelsImporter")
