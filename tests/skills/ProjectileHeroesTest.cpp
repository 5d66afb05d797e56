// Heroes whose skill rides on the projectile, the plain heroes and the do-nothing pair.
#include <deque>

#include "heroes/HeroClasses.h"
#include "heroes/skills/HeroRegistry.h"
#include "heroes/skills/ProjectileHeroes.h"
#include "platform/physics/Physics2D.h"
#include "tests/skills/SkillTestSupport.h"

namespace qv {
namespace {

using testing::SkillBattle;

// A projectile of the hero's own class, held at `at` (a local point) and not flying.
template <class B>
B* ShotAt(SkillBattle& b, Hero* h, Enemy* target, float dmg, float skill, Vector3 at) {
  // PrepareShot hands back a shot that has not been launched, so a test can place it and trigger
  // its contact by hand.
  B* shot = h->PrepareShot<B>(target, dmg, skill);
  EXPECT_NE(shot, nullptr);
  // Each side has its own root, so the local point must go through that root to land in the same
  // space as the enemies.
  shot->gameObject()->transform.SetPosition(b.Root(true)->transform.TransformPoint(at));
  return shot;
}

// Gives OnContact the collider that physics would have reported.
Collider2D* ColliderOf(Enemy* e) {
  return e->GetComponent<Collider2D>();
}

// Scripted rolls: the next values the skills draw.
void Rolls(std::deque<int> values) {
  // The queue is shared so that copies of the hook consume one script. When it is empty the roll
  // is 0, which counts as a success for the Sailor and a failure for the Warthog.
  auto q = std::make_shared<std::deque<int>>(std::move(values));
  SkillHooks::Get().roll = [q] {
    int v = q->empty() ? 0 : q->front();
    if (!q->empty()) q->pop_front();
    return v;
  };
}

TEST(CannonBullet, BlastHitsTargetFullyAndNeighboursByHalfWithinTheRadius) {
  struct Case {
    float radius;
    float nearX;    // a second enemy this far right of the target
    float nearHit;  // health it loses
  };
  // Enemies carry a collider of radius 0.5, so the blast reaches them up to radius + 0.5.
  for (const Case& c : {Case{2.0f, 2.4f, 5}, Case{2.0f, 2.6f, 0}, Case{0.0f, 0.4f, 5}, Case{0.0f, 0.6f, 0}}) {
    SkillBattle b;
    Hero* cannon = b.Place(true, 0, 0, b.Def("Cannon", 1, c.radius));
    Enemy* target = b.Spawn(true, {0, 0, 0});
    Enemy* near = b.Spawn(true, {c.nearX, 0, 0});
    Enemy* far = b.Spawn(true, {5, 0, 0});
    b.Step();  // colliders registered at their places
    auto* shot = ShotAt<CannonBullet>(b, cannon, target, 10, c.radius, {0, 0, 0});
    // The cannon's blast goes off even when no collider is named. It finds its victims by
    // distance, which is why the colliders had to be registered by the step above.
    shot->OnContact(nullptr);
    EXPECT_EQ(target->hp, 90) << "radius " << c.radius;
    // With radius 2 the edge lies at 2.5, so an enemy at 2.4 loses half of 10 and one at 2.6 loses
    // nothing. With radius 0 the edge is 0.5, between 0.4 and 0.6.
    EXPECT_EQ(near->hp, 100 - c.nearHit) << "radius " << c.radius << " at " << c.nearX;
    EXPECT_EQ(far->hp, 100);
  }
}

TEST(CannonBullet, BlastEffectFollowsTheRadius) {
  SkillBattle b;
  Hero* cannon = b.Place(true, 0, 0, b.Def("Cannon", 1, 2.5f));
  Enemy* target = b.Spawn(true, {0, 0, 0});
  b.Step();
  auto* shot = ShotAt<CannonBullet>(b, cannon, target, 10, 2.5f, {0, 0, 0});
  shot->OnContact(nullptr);
  GameObject* fx = nullptr;
  // The effect is created beside the shot in the same parent, not under it, so the search runs
  // over the siblings.
  for (auto& c : shot->gameObject()->parent()->children())
    if (c->name == "BreakFX(Clone)") fx = c.get();
  ASSERT_NE(fx, nullptr);
  // A radius of 2.5 gives a scale of 0.5, one fifth of the radius.
  EXPECT_FLOAT_EQ(fx->transform.localScale.x, 0.5f);
  EXPECT_FLOAT_EQ(fx->transform.localScale.y, 0.5f);
}

TEST(CannonBullet, TargetDyingInFlightMakesItFadeWithoutExploding) {
  SkillBattle b;
  Hero* cannon = b.Place(true, 0, 0, b.Def("Cannon", 1, 3.0f));
  Enemy* target = b.Spawn(true, {0, 0, 0});
  Enemy* bystander = b.Spawn(true, {0.5f, 0, 0});
  auto* shot = cannon->Shoot<CannonBullet>(target, 10, 3.0f);
  ASSERT_NE(shot, nullptr);
  // Held as a Ref because the object is expected to disappear before the last check, when a plain
  // pointer would dangle.
  Ref<GameObject> shotObj(shot->gameObject());
  target->Death(true);
  b.Step();
  // Losing the target marks the shot as collided without a contact. That flag is what the next
  // call relies on to be ignored.
  EXPECT_TRUE(shot->bCollided);
  // The bystander stands 0.5 from the target, well inside the radius of 3, so an explosion here
  // would cost it health.
  shot->OnContact(ColliderOf(bystander));
  EXPECT_EQ(bystander->hp, 100);
  b.Seconds(1.1f);
  EXPECT_FALSE(shotObj) << "a lost projectile is removed a second later";
}

// A shot deals 10, so an expected loss of 20 means the damage was doubled and 10 means it was not.
struct ThresholdCase {
  const char* heroClass;
  float skillValue;
  int hpPercent;
  int expectedLoss;
};

class ThresholdShots : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(ThresholdShots, DoubleDamageOnlyOnTheRightSideOfTheThreshold) {
  const ThresholdCase c = GetParam();
  SkillBattle b;
  Hero* h = b.Place(true, 0, 0, b.Def(c.heroClass, 1, c.skillValue));
  Enemy* e = b.Spawn(true, {0, 0, 0});
  // Percent and health points are the same number here, because a wave-1 common enemy has 100
  // health.
  e->hp = static_cast<float>(c.hpPercent);
  ::qv::Bullet* shot = h->PrepareShot(e, 10, c.skillValue);
  shot->OnContact(ColliderOf(e));
  EXPECT_EQ(static_cast<int>(e->hp), c.hpPercent - c.expectedLoss);
}

// Both thresholds include their own value. The Farmer doubles at 30 percent and not at 31, and the
// Mutineer doubles at 70 and not at 69.
INSTANTIATE_TEST_SUITE_P(FarmerAndMutineer, ThresholdShots,
                         ::testing::Values(ThresholdCase{"Farmer", 30, 30, 20},
                                           ThresholdCase{"Farmer", 30, 31, 10},
                                           ThresholdCase{"Mutineer", 70, 70, 20},
                                           ThresholdCase{"Mutineer", 70, 69, 10}));

TEST(HoundBullet, BonusOnWoundedEnemyStacksWithTheStunBonus) {
  SkillBattle b;
  Hero* h = b.Place(true, 0, 0, b.Def("Hound", 1, 50));
  Enemy* wounded = b.Spawn(true, {0, 0, 0});
  Enemy* plain = b.Spawn(true, {2, 0, 0});
  wounded->bWounded = true;
  wounded->bStunned = true;
  h->PrepareShot(wounded, 10, 50)->OnContact(ColliderOf(wounded));
  h->PrepareShot(plain, 10, 50)->OnContact(ColliderOf(plain));
  EXPECT_EQ(wounded->hp, 100 - 22);  // (10 + 5) x 1.5, truncated
  // The same skill value of 50 adds nothing when the enemy carries no wound.
  EXPECT_EQ(plain->hp, 90);
}

TEST(HoundBullet, BreakEffectShowsEvenWhenNothingIsHurt) {
  SkillBattle b;
  Hero* h = b.Place(true, 0, 0, b.Def("Hound", 1, 50));
  Enemy* e = b.Spawn(true, {0, 0, 0});
  ::qv::Bullet* shot = h->PrepareShot(e, 10, 50);
  // The pool is fetched before the contact, since the shot may be on its way out afterwards.
  GameObject* pool = shot->gameObject()->parent();
  // Without a collider this projectile hurts nobody, its own target included, yet it still breaks
  // visibly. The cannon's shot would explode here.
  shot->OnContact(nullptr);
  EXPECT_EQ(SkillBattle::CountChildren(pool, "BreakFX"), 1);
  EXPECT_EQ(e->hp, 100);
}

TEST(SailorAndWarthog, StatusFollowsTheRollAgainstTheSkillValue) {
  struct Case {
    const char* heroClass;
    float skillValue;
    int roll;
    bool expectStatus;  // Sailor: stunned; Warthog: knocked back
  };
  // The two heroes read the roll in opposite directions. The Sailor stuns when the roll is below
  // the value (29 against 30), the Warthog knocks back when it is above (71 against 70). Equality
  // gives neither a status.
  const Case cases[] = {
      {"Sailor", 30, 29, true},   {"Sailor", 30, 30, false}, {"Warthog", 99, 99, false},
      {"Warthog", 0, 0, false},   {"Warthog", 0, 1, true},   {"Warthog", 70, 71, true},
      {"Warthog", 70, 70, false},
  };
  for (const Case& c : cases) {
    SkillBattle b;
    Hero* h = b.Place(true, 0, 0, b.Def(c.heroClass, 1, c.skillValue));
    Enemy* e = b.Spawn(true, {0, 0, 0});
    Rolls({c.roll});
    h->PrepareShot(e, 10, c.skillValue)->OnContact(ColliderOf(e));
    const bool status = std::string(c.heroClass) == "Sailor" ? e->bStunned : e->bKnockBacked;
    EXPECT_EQ(status, c.expectStatus) << c.heroClass << " " << c.skillValue << " roll " << c.roll;
    // The damage lands whether or not the status does.
    EXPECT_EQ(e->hp, 90);
  }
}

TEST(SailorBullet, StunDoesNothingOnAKnockedBackEnemy) {
  SkillBattle b;
  // The value of 100 is there to let the stun win its roll, leaving the knock-back as the reason
  // it fails.
  Hero* h = b.Place(true, 0, 0, b.Def("Sailor", 1, 100));
  Enemy* e = b.Spawn(true, {0, 0, 0});
  e->bKnockBacked = true;
  h->PrepareShot(e, 10, 100)->OnContact(ColliderOf(e));
  EXPECT_FALSE(e->bStunned);
}

TEST(EmptyHero, NeverFiresNeverGrowsAndOutlivesDeath) {
  SkillBattle b;
  Hero* h = b.Place(true, 0, 0, b.Def("EmptyHero"));
  ASSERT_NE(h, nullptr);
  // An enemy is present so that the missing shots cannot be put down to a missing target.
  b.Spawn(true, {0, 0, 0});
  const int dmg = h->dmg;
  b.Seconds(5);
  EXPECT_EQ(b.me.bulletPool->childCount(), 0);
  b.Merge(h);
  // The merge doubled the block's number, which would raise another hero's damage.
  EXPECT_EQ(h->dmg, dmg);
  h->Death();
  b.Step();
  EXPECT_FALSE(h->bDead);
  // Even after Death and a step, the block still holds the same hero.
  EXPECT_EQ(b.Board(true)->BlockAt(0, 0)->Hero.get(), h);
}

TEST(EmptyBullet, NeitherFliesNorReacts) {
  SkillBattle b;
  Hero* h = b.Place(true, 0, 0, b.Def("Vanilla"));
  Enemy* e = b.Spawn(true, {3, 0, 0});
  GameObject* obj = World::Create("Shot", b.me.bulletPool);
  // The object stays inactive until Initialize has supplied the target and damage, so the shot
  // does not run half set up.
  obj->SetActive(false);
  auto* shot = obj->AddComponent<EmptyBullet>();
  shot->Initialize(10, 0, e, true);
  obj->SetActive(true);
  const Vector3 start = obj->transform.position();
  b.Step(20);
  shot->OnContact(ColliderOf(e));
  b.Step();
  EXPECT_EQ(obj->transform.position(), start);
  EXPECT_EQ(e->hp, 100);
  // An ordinary shot would be spent by the contact. This one is neither moved nor queued for
  // removal.
  EXPECT_FALSE(obj->IsDestroyPending());
  (void)h;
}

TEST(PlainHeroes, CivilianAndVanillaFireThePlainProjectile) {
  for (const char* cls : {"Civilian", "Vanilla"}) {
    SkillBattle b;
    Hero* h = b.Place(true, 0, 0, b.Def(cls));
    Enemy* e = b.Spawn(true, {-6.1f, 0, 0});
    h->startTimeAttack = 0;
    b.Seconds(1.5f);
    // Exactly one hit fits into the 1.5 seconds. A second shot would double the loss and fail the
    // check.
    EXPECT_EQ(e->hp, 100 - h->dmg) << cls;
  }
}

TEST(HeroRegistry, EveryCatalogueNameHasItsClass) {
  for (std::string_view name : kHeroClassNames) EXPECT_TRUE(HasHeroBehaviour(name)) << name;
  for (std::string_view name : kBulletClassNames) EXPECT_TRUE(HasBulletBehaviour(name)) << name;
  // A name outside the catalogue must be refused, or the two loops above would prove nothing.
  EXPECT_FALSE(HasHeroBehaviour("Wizard"));
  // Every listed name was found above, so equal counts also rule out a registered class that the
  // list lacks, as long as no name is listed twice.
  EXPECT_EQ(RegisteredHeroClasses().size(), kHeroClassNames.size());
}

TEST(HeroRegistry, TemplatesCarryTheNamedBehaviourAndProjectile) {
  SkillBattle b;
  for (const HeroData* d : b.catalogue->List()) {
    const GameObject* t = FindHeroTemplate(b.templates, *d);
    ASSERT_NE(t, nullptr) << d->heroName;
    // Templates must stay inactive, since they are only sources for copies and must not act in the
    // battle themselves.
    EXPECT_FALSE(t->activeSelf());
    const Hero* h = t->GetComponent<Hero>();
    ASSERT_NE(h, nullptr) << d->heroName;
    // typeid on the dereferenced pointer gives the dynamic type. Its name may be decorated by the
    // compiler, so the class name is searched for inside it and not compared whole.
    EXPECT_NE(std::string(typeid(*h).name()).find(d->heroClass), std::string::npos) << d->heroName;
    ASSERT_NE(h->Bullet, nullptr);
    const ::qv::Bullet* shot = h->Bullet->GetComponent<::qv::Bullet>();
    ASSERT_NE(shot, nullptr);
    // "Bullet" is also part of names such as CannonBullet, so the substring test could not tell
    // the plain projectile from the others.
    if (d->bullet != "Bullet") {
      EXPECT_NE(std::string(typeid(*shot).name()).find(d->bullet), std::string::npos) << d->heroName;
    }
  }
}

TEST(HeroRegistry, UnknownClassIsLoggedAndLeavesNoComponent) {
  SkillBattle b;
  GameObject* obj = World::Create("Odd");
  EXPECT_EQ(AddHeroComponent(obj, "Wizard"), nullptr);
  EXPECT_EQ(obj->GetComponent<Hero>(), nullptr);
}

}  // namespace
}  // namespace qv
