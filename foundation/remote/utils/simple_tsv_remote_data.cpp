/*
 * Registers the type under its dotted name; the class body is inline.
 */
#include "foundation/remote/utils/simple_tsv_remote_data.h"

ENGINE_REGISTER_TYPE(Tolvenex::Helpers::Utils::SimpleTSVRemoteData,
                     "Tolvenex.Helpers.Utils.SimpleTSVRemoteData")
