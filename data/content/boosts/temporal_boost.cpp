/*
 * Registers the temporal boost type with the engine under its string name.
 */
#include "data/content/boosts/temporal_boost.h"

ENGINE_REGISTER_TYPE(Data::Boosts::TemporalBoost, "Data.Boosts.TemporalBoost")
