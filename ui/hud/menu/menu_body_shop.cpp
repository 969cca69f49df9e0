#include "ui/hud/menu/menu_body_shop.h"

#include "ui/hud/menu/menu.h"

ENGINE_REGISTER_TYPE(UI::Menu::MenuBodyShop, "UI.Menu.MenuBodyShop")
