/*
 * Keeps one shared list of menu pages, replaced by id on registration and held in toggle order for
 * the scene that builds them.
 */
#include "menus/MenuPages.h"

#include <algorithm>

namespace qv {

namespace {
std::vector<MenuPage>& Pages() {
  static std::vector<MenuPage> pages;
  return pages;
}
}  // namespace

void RegisterMenuPage(MenuPage page) {
  auto& pages = Pages();
  auto same = std::find_if(pages.begin(), pages.end(), [&](const MenuPage& p) { return p.id == page.id; });
  if (same != pages.end())
    *same = std::move(page);
  else
    pages.push_back(std::move(page));
  // Stable sorting keeps pages of equal order in the sequence they already had, so a replaced page
  // doesn't jump past its equals.
  std::stable_sort(pages.begin(), pages.end(),
                   [](const MenuPage& a, const MenuPage& b) { return a.order < b.order; });
}

const std::vector<MenuPage>& RegisteredMenuPages() {
  return Pages();
}

void ClearMenuPages() {
  Pages().clear();
}

std::string MenuPageForSceneNumber(int sceneNumber) {
  switch (sceneNumber) {
    case 0:
      return "explore";
    case 1:
      return "defense";
    case 2:
      return "rank";
    default:
      return "";
  }
}

}  // namespace qv
