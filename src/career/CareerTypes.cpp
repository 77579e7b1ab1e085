/*
 * Enters the career's types in the registry under fixed names, then adds the career's content
 * rules. Templates and scenes write these names in a component's "type" field, and references
 * repeat them after the colon, so a name changed here must also change in the content.
 */
#include "career/CareerTypes.h"

#include "career/AbstractMissionRoot.h"
#include "career/CameraSweepEvent.h"
#include "career/CareerContentRules.h"
#include "career/ChapterPage.h"
#include "career/ChapterProgress.h"
#include "career/CollisionProps.h"
#include "career/DrivingCoverRules.h"
#include "career/MissionCarierSelecter.h"
#include "career/MissionLoadFailedPanel.h"
#include "career/MissionLoader.h"
#include "career/MissionSelectButton.h"
#include "career/ParkignMission.h"
#include "career/ParkingPlace.h"
#include "career/ParkingTimer.h"
#include "career/PreMissionEventsHandler.h"
#include "career/RewardContainer.h"
#include "career/RewardHandler.h"
#include "career/StarScore.h"
#include "career/Timer.h"
#include "career/WinConditionsChecker.h"
#include "career/WinPanel.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

void RegisterCareerTypes(platform::TypeRegistry& registry) {
    // This type has pure virtual methods, so no object can be built from it; the entry only makes
    // the base type known under a name.
    registry.RegisterComponent<AbstractMissionService>("AbstractMissionService");
    registry.RegisterComponent<ParkingPlace>("ParkingPlace");
    registry.RegisterComponent<ParkingTimer>("ParkingTimer");
    registry.RegisterComponent<CollisionProps>("CollisionProps");
    registry.RegisterComponent<Timer>("Timer");
    registry.RegisterComponent<StarScore>("StarScore");
    registry.RegisterComponent<AbstractMissionRoot>("AbstractMissionRoot");
    registry.RegisterComponent<ParkignMission>("ParkignMission");
    registry.RegisterComponent<WinConditionsChecker>("WinConditionsChecker");
    registry.RegisterComponent<WinPanel>("WinPanel");
    registry.RegisterComponent<LosePanel>("LosePanel");
    registry.RegisterComponent<RewardHandler>("RewardHandler");
    // Registered as a record and not as a component: chapters and mission roots hold it through a
    // shared pointer to const, not as a part of an object.
    registry.RegisterRecord<RewardContainer>("RewardContainer");
    registry.RegisterComponent<MissionLoader>("MissionLoader");
    registry.RegisterComponent<MissionCarierStarter>("MissionCarierStarter");
    registry.RegisterComponent<MissionLoadFailedPanel>("MissionLoadFailedPanel");
    registry.RegisterComponent<PreMissionEventsHandler>("PreMissionEventsHandler");
    registry.RegisterComponent<PremissionEvent>("PremissionEvent");
    registry.RegisterComponent<CameraSweepEvent>("CameraSweepEvent");
    registry.RegisterComponent<MissionCarierSelecter>("MissionCarierSelecter");
    registry.RegisterComponent<ChapterPage>("ChapterPage");
    registry.RegisterComponent<ChapterLock>("ChapterLock");
    registry.RegisterComponent<ChapterProgress>("ChapterProgress");
    registry.RegisterComponent<MissionSelectButton>("MissionSelectButton");
    // CheckCareer compares component types with the literal names "ParkignMission", "StarScore",
    // "Timer" and "MissionCarierSelecter", so those must stay equal to the names registered above.
    RegisterCareerContentRules(registry);
    RegisterDrivingCoverRules(registry);
}

}  // namespace cardrive
