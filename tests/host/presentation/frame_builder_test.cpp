/*
 * Builds whole render frames from a live engine and compares them with what the scene, the mesh
 * library, the camera and the UI rects answer on their own. The tests change the scene through
 * nodes and components, then build again, so anything the builder keeps between frames has to
 * notice the change. Expected values come from a second route to the same result, such as a direct
 * projection or a rect's own layout, and not from stored numbers. The last test launches the
 * workshop and measures the overview on several screens.
 */
#include "host/presentation/frame_builder.h"

#include <gtest/gtest.h>

#include "game/look/character_visual.h"
#include "host/animation/animator.h"
#include "host/app/engine.h"
#include "host/navigation_scene/walkable_surface.h"
#include "host/render/meshes/mesh_library.h"
#include "host/render/projection.h"
#include "host/ui/ui_canvas.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_label.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"
#include "host/view/visual.h"
#include "support/test_engine.h"
#include "support/workshop_fixture.h"

namespace {

// GoogleTest makes a new fixture for each test, so every test starts with an engine of its own and
// no nodes carry over.
class FrameBuilderTest : public ::testing::Test {
protected:
    // Takes a new snapshot on each call. The lambda stands in for the icon lookup: 7 for a mesh
    // that was found, -1 for null, which the UI test reads back from its quad.
    host::RenderFrame Build() {
        return host::FrameBuilder::Build(
            *engine, {}, [](const host::MeshData* mesh) { return mesh != nullptr ? 7 : -1; });
    }
    // The mesh is given by name and not checked here, so a test can ask for one that doesn't
    // exist. The returned reference is good only until the piece's node is destroyed.
    host::Visual& Piece(const std::string& name, const std::string& mesh, host::Node* parent) {
        host::Node& node = engine->GetScene().CreateNode(name, parent);
        auto* visual = node.AddComponent<host::Visual>();
        visual->mesh = mesh;
        return *visual;
    }
    std::unique_ptr<host::Engine> engine = testing_support::MakeEngine("frame-builder");
};

// The frame holds what is live now: the lists behind it follow nodes that are turned off,
// destroyed or given another mesh, and keep the order the pieces were made in.
TEST_F(FrameBuilderTest, WorldPiecesFollowTheSceneAsItChanges) {
    host::Scene& scene = engine->GetScene();
    host::Node& shelf = scene.CreateNode("Shelf");
    host::Visual& gold = Piece("Gold", "Gold", &shelf);
    host::Visual& stone = Piece("Stone", "Stone", &shelf);
    // Of the four pieces, this one has no mesh to draw and must appear in neither list.
    Piece("Nothing", "NoSuchMesh", nullptr);
    host::Visual& arrow = Piece("Arrow", "Gold", nullptr);
    // Shares its mesh with gold, so the count of two below also shows that an overlay piece isn't
    // listed among the world meshes as well.
    arrow.overlay = true;
    gold.GetNode().SetPosition({1, 0, 2});

    host::RenderFrame frame = Build();
    // An assertion, because the lines after it index into the list.
    ASSERT_EQ(frame.meshes.size(), 2u);
    EXPECT_EQ(frame.meshes[0].mesh, host::MeshLibrary::Find("Gold"));
    EXPECT_EQ(frame.meshes[0].model, gold.GetNode().LocalToWorld());
    EXPECT_EQ(frame.meshes[1].mesh, host::MeshLibrary::Find("Stone"));
    ASSERT_EQ(frame.overlayMeshes.size(), 1u);

    // Changed just before the shelf goes dark, so the new mesh must show up in the same slot once
    // the shelf is back.
    stone.mesh = "Silver";
    shelf.SetActive(false);
    // Both shelf pieces go with their parent; the arrow is still active but counts as overlay.
    EXPECT_TRUE(Build().meshes.empty());
    shelf.SetActive(true);
    frame = Build();
    ASSERT_EQ(frame.meshes.size(), 2u);
    EXPECT_EQ(frame.meshes[1].mesh, host::MeshLibrary::Find("Silver"));

    gold.SetEnabled(false);
    scene.Destroy(stone.GetNode());
    // Carries out the destroy before the next build; the stone reference must not be used from
    // here on.
    scene.FlushDestroys();
    EXPECT_TRUE(Build().meshes.empty());
    gold.SetEnabled(true);
    EXPECT_EQ(Build().meshes.size(), 1u);
}

// A pile's bundles leave out the tops the bundle above hides, and only while it lies there: one
// flying in, taken away or swaying shows the whole bundle below again.
TEST_F(FrameBuilderTest, APiledBundleHidesOnlyWhileItsTwinLiesOnIt) {
    const host::MeshData* whole = host::MeshLibrary::Find("Money");
    const host::MeshData* covered = host::MeshLibrary::Covered(whole);
    ASSERT_NE(covered, nullptr);
    EXPECT_LT(covered->indices.size(), whole->indices.size());
    // A mesh without a covered form gives null, so such a piece has nothing to swap to.
    EXPECT_EQ(host::MeshLibrary::Covered(host::MeshLibrary::Find("Gold")), nullptr);

    host::Visual& below = Piece("Below", "Money", nullptr);
    host::Node& point = engine->GetScene().CreateNode("stackPoint", &below.GetNode());
    point.SetLocalPosition({0, 0.079f, 0});
    // Hangs from the point with no offset of its own, so its local pose is exactly its distance
    // from lying in place. Each step below disturbs one part of that pose or state and then
    // restores it, so a failure points to one cause.
    host::Visual& above = Piece("Above", "Money", &point);
    host::Node& twin = above.GetNode();
    // Builds anew on every call and lists the mesh pointers in drawing order, the lower bundle
    // first because it was made first.
    const auto meshes = [this] {
        std::vector<const host::MeshData*> drawn;
        for (const host::MeshInstance& instance : Build().meshes) {
            drawn.push_back(instance.mesh);
        }
        return drawn;
    };
    using Drawn = std::vector<const host::MeshData*>;
    EXPECT_EQ(meshes(), (Drawn{covered, whole}));

    twin.SetLocalPosition({0, 0.3f, 0});  // still flying in
    EXPECT_EQ(meshes(), (Drawn{whole, whole}));
    twin.SetLocalPosition({0, 0, 0});
    twin.SetLocalRotation(glm::angleAxis(0.2f, glm::vec3(0, 0, 1)));  // swaying
    EXPECT_EQ(meshes(), (Drawn{whole, whole}));
    // glm::quat takes w first, so this is the identity rotation.
    twin.SetLocalRotation(glm::quat(1, 0, 0, 0));
    twin.SetLocalScale(glm::vec3(0.5f));  // still growing in
    EXPECT_EQ(meshes(), (Drawn{whole, whole}));
    twin.SetLocalScale(glm::vec3(1.0f));
    above.mesh = "Gold";  // something else lies there
    // Only the lower bundle is compared, as the upper one now draws another mesh.
    EXPECT_EQ(meshes().front(), whole);
    above.mesh = "Money";
    twin.SetActive(false);  // picked up
    EXPECT_EQ(meshes(), (Drawn{whole}));
    twin.SetActive(true);
    EXPECT_EQ(meshes(), (Drawn{covered, whole}));
    twin.SetParent(nullptr, true);  // taken off the pile
    EXPECT_EQ(meshes(), (Drawn{whole, whole}));
}

// Compares each part's matrix before and after ten engine frames, with an animator that joined the
// node only after frames had been built without it.
TEST_F(FrameBuilderTest, ACharacterIsPosedByTheAnimatorAddedAfterIt) {
    host::Node& node = engine->GetScene().CreateNode("Walker");
    node.AddComponent<CharacterVisual>();
    const std::size_t parts = Build().meshes.size();
    ASSERT_GT(parts, 0u);
    EXPECT_EQ(Build().shadows.size(), 1u);

    auto* animator = node.AddComponent<host::Animator>();
    animator->SetBool("isRun", true);
    animator->SetFloat("speed", 6);
    // Taken with the run already switched on, so a difference from the later frame comes from time
    // passing and not from the switch.
    const host::RenderFrame standing = Build();
    for (int i = 0; i < 10; ++i) {
        engine->Frame();
    }
    const host::RenderFrame running = Build();
    ASSERT_EQ(running.meshes.size(), parts);
    bool moved = false;
    for (std::size_t i = 0; i < parts; ++i) {
        // One changed part is enough, since not every part has to move in a stride.
        moved = moved || running.meshes[i].model != standing.meshes[i].model;
    }
    EXPECT_TRUE(moved) << "the stride never advanced";
}

// The main camera is found without a search; its projection of world points is made once
// and follows it when it moves or the screen changes.
TEST_F(FrameBuilderTest, TheMainCameraAndItsProjectionFollowChanges) {
    host::Scene& scene = engine->GetScene();
    engine->Screen().size = {540, 960};
    EXPECT_EQ(host::Camera::Main(scene), nullptr);
    host::Node& side = scene.CreateNode("SideCamera");
    // Made first but not main, so it must be passed over both now and when the main camera is
    // turned off at the end.
    side.AddComponent<host::Camera>()->isMain = false;
    host::Node& node = scene.CreateNode("MainCamera");
    auto* camera = node.AddComponent<host::Camera>();
    node.SetPosition({0, 10, -10});
    node.SetRotation(host::LookRotation(glm::vec3(0, -1, 1)));
    EXPECT_EQ(host::Camera::Main(scene), camera);
    EXPECT_EQ(Build().camera.position, glm::vec3(0, 10, -10));

    const glm::vec3 point(1, 0, 2);
    // Projects from scratch with the current view and screen size, so it can't be out of date. The
    // camera's own answer must match it after every change.
    auto expected = [&] {
        return host::WorldToScreen(camera->View(), engine->Screen().size, point);
    };
    EXPECT_EQ(camera->WorldToScreenPoint(point), expected());
    node.SetPosition({2, 9, -8});
    EXPECT_EQ(camera->WorldToScreenPoint(point), expected());
    engine->Screen().size = {960, 540};
    camera->fieldOfView = 40;
    EXPECT_EQ(camera->WorldToScreenPoint(point), expected());
    host::CameraView high;
    high.position = {0, 30, 0};
    high.rotation = host::LookRotation(glm::vec3(0, -1, 0.01f));
    camera->viewOverride = high;
    EXPECT_EQ(camera->WorldToScreenPoint(point), expected());

    node.SetActive(false);
    EXPECT_EQ(host::Camera::Main(scene), nullptr);
}

// Laid out from the top down, the UI lands where each element's own layout puts it.
TEST_F(FrameBuilderTest, UiElementsAreLaidOutAsTheirRectsSay) {
    host::Scene& scene = engine->GetScene();
    engine->Screen().size = {540, 960};
    host::Node& root = scene.CreateNode("Hud");
    root.AddComponent<host::UiCanvas>();
    auto* panel = root.AddComponent<host::UiRect>();
    panel->size = {300, 200};
    root.SetLocalScale(glm::vec3(0.5f));
    host::Node& badge = scene.CreateNode("Badge", &root);
    auto* badgeRect = badge.AddComponent<host::UiRect>();
    badgeRect->anchor = {1, 0};
    badgeRect->size = {80, 40};
    badge.SetLocalPosition({10, 4, 0});
    badge.AddComponent<host::UiImage>()->sprite = "icon:Gold";
    // The layout has to pass through this node and still put the caption where its own ScreenRect
    // does.
    host::Node& plain = scene.CreateNode("Plain", &badge);  // no rect of its own
    host::Node& caption = scene.CreateNode("Caption", &plain);
    caption.AddComponent<host::UiRect>()->size = {50, 20};
    auto* label = caption.AddComponent<host::UiLabel>();
    label->text = "x1";
    label->fontSize = 20;

    const host::RenderFrame frame = Build();
    // Only the image and the label draw something; the bare rects and the plain node add no items.
    // The parent's image comes before the label inside it.
    ASSERT_EQ(frame.ui.size(), 2u);
    const auto& quad = std::get<host::UiQuad>(frame.ui[0].item);
    EXPECT_EQ(quad.min, badgeRect->ScreenRect(engine->Screen().size).min);
    EXPECT_EQ(quad.max, badgeRect->ScreenRect(engine->Screen().size).max);
    EXPECT_EQ(quad.icon, 7);
    const auto& text = std::get<host::UiText>(frame.ui[1].item);
    const host::UiRect::Rect captionRect =
        caption.GetComponent<host::UiRect>()->ScreenRect(engine->Screen().size);
    // Alignment is a fraction of the rect: 0 gives its min edge, 0.5 the middle and 1 the max
    // edge, on each axis.
    EXPECT_EQ(text.anchor,
              captionRect.min + (captionRect.max - captionRect.min) * label->alignment);
    EXPECT_EQ(text.pixelSize, 20 * caption.GetComponent<host::UiRect>()->ScreenScale().y);
}

class OverviewTest : public testing_support::WorkshopTest {};

// The overview over both halls, on phones and a wide screen: every corner of the halls' floors
// and the tops of their walls lie on the screen, and the floor fills at least 80 % of its
// width.
TEST_F(OverviewTest, BothHallsFillMostOfTheScreensWidthAndNothingIsCut) {
    for (const glm::vec2 size : {glm::vec2(540, 960), glm::vec2(360, 640), glm::vec2(1280, 720)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Launch(2, [&] { engine->Screen().Fit(size, glm::vec4(0)); });
        host::Camera* camera = host::Camera::Main(engine->GetScene());
        ASSERT_NE(camera, nullptr);
        // From here WorldToScreenPoint measures through the overview and not through the camera's
        // usual pose.
        camera->viewOverride = host::FrameBuilder::Overview(*engine);
        // Start reversed so that the first floor corner replaces both; they then span both halls
        // together.
        float left = 1e9f;
        float right = -1e9f;
        for (const char* hall : {"Hall1", "Hall2"}) {
            const auto* floor = Node(hall).GetComponentInChildren<host::WalkableSurface>(true);
            ASSERT_NE(floor, nullptr);
            const glm::vec3 at = floor->GetNode().Position();
            // Half the floor's size in world units, its y running along world z. The absolute
            // value keeps a mirrored floor positive: size 10 at scale -2 gives 10. Rotation isn't
            // applied, so the floors are taken to lie along the axes.
            const glm::vec3 half(floor->size.x * 0.5f * std::abs(floor->GetNode().LossyScale().x),
                                 0,
                                 floor->size.y * 0.5f * std::abs(floor->GetNode().LossyScale().z));
            for (const glm::vec3 corner : {glm::vec3(-1, 0, -1), glm::vec3(1, 0, -1),
                                           glm::vec3(-1, 0, 1), glm::vec3(1, 0, 1)}) {
                for (const float height : {0.0f, 3.0f}) {  // the floor, and the walls' top
                    const auto point =
                        camera->WorldToScreenPoint(at + corner * half + glm::vec3(0, height, 0));
                    // A point behind the camera has no pixel, and the checks below read the value.
                    ASSERT_TRUE(point.has_value());
                    EXPECT_GE(point->x, 0.0f);
                    EXPECT_LE(point->x, size.x);
                    EXPECT_GE(point->y, 0.0f);
                    EXPECT_LE(point->y, size.y);
                    // Wall tops must be on the screen but don't count toward the width, which is a
                    // promise about the floor alone.
                    if (height == 0) {
                        left = std::min(left, point->x);
                        right = std::max(right, point->x);
                    }
                }
            }
        }
        // On the 540 pixel screen the floor must span at least 432 pixels, on the 1280 one 1024.
        EXPECT_GE((right - left) / size.x, 0.8f);
    }
}

}  // namespace
