/*
 * Registers the image component under the name "Tolvenex.ImageElement".
 */
#include "foundation/localisation/image_element.h"

ENGINE_REGISTER_TYPE(Tolvenex::ImageElement, "Tolvenex.ImageElement")
