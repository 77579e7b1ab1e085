// The camera behind the car never looks out of a building: a fixed wall between it and the car
// brings it in front of the wall (and up, to look down on the car), while things that move, such
// as a cone, are looked through; once the way is clear it eases back to its place.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "DrivingFixture.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/FollowCamera.h"

namespace cardrive::testing {
namespace {

class FollowCameraTest : public DrivingFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Drive(0));
        camera = world->FindObjectOfType<platform::FollowCamera>();
        ASSERT_NE(camera, nullptr);
        // At rest in the open, facing +z: the camera rests straight behind, towards -z.
        Car()->Teleport({0, 0, 0}, glm::quat(1, 0, 0, 0), 0.0f);
        Frames(30);
        restingBehind = -CameraZ();
        ASSERT_GT(restingBehind, 5.0f) << "the camera does not rest behind the car";
    }
    float CameraZ() const { return camera->transform().Position().z; }
    float CameraY() const { return camera->transform().Position().y; }

    // A thing 20 m wide and 8 m tall, its near face `behind` metres behind the car.
    platform::GameObject* Wall(float behind, bool moves) {
        platform::GameObject* wall = world->CreateGameObject("Wall");
        wall->transform().SetPosition({0.0f, 4.0f, -behind - 0.5f});
        if (moves) wall->AddComponent<platform::Rigidbody>()->SetKinematic(true);
        wall->AddComponent<platform::BoxCollider>()->SetSize({20.0f, 8.0f, 1.0f});
        return wall;
    }

    platform::FollowCamera* camera = nullptr;
    float restingBehind = 0.0f;
};

TEST_F(FollowCameraTest, AWallBehindTheCarKeepsTheCameraInFrontOfIt) {
    const float restingHeight = CameraY();
    platform::GameObject* wall = Wall(3.0f, false);
    Frames(1);
    EXPECT_GT(CameraZ(), -3.0f) << "the camera is in the wall, in the first frame";
    EXPECT_GT(CameraY(), restingHeight) << "close to the car it should look down from higher";
    Frames(30);
    EXPECT_GT(CameraZ(), -3.0f) << "the camera eased back into the wall";

    world->Destroy(wall);
    Frames(90);
    EXPECT_NEAR(-CameraZ(), restingBehind, 0.2f) << "the camera did not go back to its place";
}

TEST_F(FollowCameraTest, AMovingThingBehindTheCarIsLookedThrough) {
    Wall(3.0f, true);
    Frames(30);
    EXPECT_NEAR(-CameraZ(), restingBehind, 0.2f) << "the camera jumped for something that moves";
}

}  // namespace
}  // namespace cardrive::testing
