#include "engine/platform/desktop/local_store_catalogue.h"

ENGINE_REGISTER_TYPE(engine::LocalStoreCatalogue, "Engine.LocalStoreCatalogue")
