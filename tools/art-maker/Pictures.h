// The sample pictures art-maker draws, by their path below assets/.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace art {

struct PictureSpec {
  std::string path;  // below assets/, e.g. "Game/role/hero_1.png"
  Canvas canvas;
};
// Small text files that go with the pictures (the tile atlas's description).
struct TextSpec {
  std::string path;
  std::string text;
};

std::vector<PictureSpec> pictures();
// The battle HUD's pictures and the boss look (PicturesHud.cpp).
void addHudPictures(std::vector<PictureSpec>& out);
// The bosses, the status effect looks and map 2's ground (PicturesBoss.cpp).
void addBossPictures(std::vector<PictureSpec>& out);
// The door and egg bosses and the map rocks (PicturesDoorEgg.cpp).
void addDoorEggPictures(std::vector<PictureSpec>& out);
// The trial weapons' bullets and the bomber (PicturesWeapons.cpp).
void addWeaponPictures(std::vector<PictureSpec>& out);
// The placed volleys' bullets, the star, the laser and the gear (PicturesPlacedVolleys.cpp).
void addPlacedVolleyPictures(std::vector<PictureSpec>& out);
// The demo ad network's picture (PicturesAds.cpp).
void addAdPictures(std::vector<PictureSpec>& out);
// The flames and the aura (PicturesFlames.cpp).
void addFlamePictures(std::vector<PictureSpec>& out);
// The scriptures and the crosses (PicturesScriptures.cpp).
void addScripturePictures(std::vector<PictureSpec>& out);
// The black hole and the blade slashes (PicturesAreaBullets.cpp).
void addAreaBulletPictures(std::vector<PictureSpec>& out);
// The swords and the pigeons (PicturesCompanions.cpp).
void addCompanionPictures(std::vector<PictureSpec>& out);
// The dragon, the saw ring, the blades and the orb (PicturesLasting.cpp).
void addLastingPictures(std::vector<PictureSpec>& out);
// The tower-defence buildings (PicturesBuildings.cpp).
void addBuildingPictures(std::vector<PictureSpec>& out);
// The sweeping beam, its figure and the chain lightning (PicturesBeams.cpp).
void addBeamPictures(std::vector<PictureSpec>& out);
// The support towers, the vehicles and the ghost monster (PicturesTowers.cpp).
void addTowerPictures(std::vector<PictureSpec>& out);
// The HUD's off-screen arrow frames and signs (PicturesHudSigns.cpp).
void addHudSignPictures(std::vector<PictureSpec>& out);
// The dead mode's traps (PicturesTraps.cpp).
void addTrapPictures(std::vector<PictureSpec>& out);
std::vector<TextSpec> texts();

}  // namespace art
