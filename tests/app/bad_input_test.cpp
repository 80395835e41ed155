// Bad content and a bad command line, fed to the real program: each stops with exit code 2 and a
// message that names the file (or the option) and the field, never a crash or a hang.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/image/png.h"
#include "platform/render/texture.h"
#include "program_fixture.h"

namespace bad_input_test {

using program_test::ProgramTest;
using testing::HasSubstr;

// One change to a content file: a member of the document, a member of its first component of a
// type, or (with neither) the whole text. A null value removes the member.
struct Edit {
    // Path inside the asset folder, with its extension.
    const char* file;
    // Component type to look for; when it is set, member has to be set too.
    const char* component;
    const char* member;
    // JSON text when a member is changed, so a string carries its own quotes and "null" stores a
    // JSON null, while a null pointer erases the member. For a whole-file edit it is written as it
    // stands, which is how PresetThatDoesNotParse gets broken JSON into the file.
    const char* value;
};

// One piece of broken content and the message it must lead to.
struct ContentCase {
    // Also the name of the test in gtest, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Applied in order. The edits hold bare pointers, so their texts must be literals or strings
    // that outlive the tests.
    std::vector<Edit> edits;
    const char* file;   // the file the error names...
    const char* field;  // ...and the field with what is wrong
};

class BadContent : public ProgramTest, public testing::WithParamInterface<ContentCase> {
protected:
    void Apply(const Edit& e) {
        // Serves both JSON forms: the object passed in is either a component or the document's
        // root.
        auto change = [&](eng::Json& object) {
            // Parsed rather than stored as text, so "true" becomes a boolean and "[99]" a list.
            if (e.value) object[e.member] = eng::Json::parse(e.value);
            else object.erase(e.member);
        };
        // The component form is tested first because it sets member as well: kCanvas with
        // "labelPill" and "maxWidth" changes that component, while kTestLevel with two nulls falls
        // through to the last branch.
        if (e.component) EditComponent(e.file, e.component, change);
        else if (e.member) EditAssetJson(e.file, change);
        else WriteAsset(e.file, e.value);
    }
};

// Shipped files that the cases alter; when one is moved in the assets, its path here has to
// follow.
constexpr const char* kGame = "Scenes/Game.json";
constexpr const char* kLevel1 = "Resources/SO/Levels/Level1.json";
constexpr const char* kLevel3 = "Resources/SO/Levels/Level3.json";
constexpr const char* kProgression = "Resources/SO/Levels/Progression.json";
constexpr const char* kSneaker = "Resources/Prefab/Shoes/SneakerPfb.json";
constexpr const char* kMan = "Resources/Prefab/Characters/CharacterManPfb.json";
constexpr const char* kBox = "Resources/Prefab/BOXPfb.json";
constexpr const char* kPreset = "Resources/SO/Colors/Female1.json";
constexpr const char* kCanvas = "Resources/UI/CanvasPfb.json";
// A level of its own with a one-step shoe of its own, for rules about steps and their slots.
constexpr Edit kOnlyTestLevel{kProgression, nullptr, "allLevels", R"(["Test/Level"])"};
// The progression calls this "Test/Level": the Resources folder and the extension are left off.
constexpr const char* kTestLevel = "Resources/Test/Level.json";
// The shoe below has a single slot for these two steps, which is what StepWithoutSlotInTheShoe
// needs. The first step must stay valid, or the message would name entry 0 instead of 1.
// StepWithoutCameraReference uses the same level but expects the shoe's own error to be the one
// reported.
constexpr const char* kTestLevelText = R"({"type": "levelSO", "moneyAward": 10, "objectType": "sneakers",
    "characterType": "male", "shoePrefab": "Test/Shoe", "sneakerMechanicsSequence": ["soleDirtCleaning", "clean"]})";
constexpr const char* kTestShoe = "Resources/Test/Shoe.json";
// stepMembers is put straight after the component's type, so it must be empty or begin with a
// comma. The one slot, "#step", refers to the child by its id, as "#cam" does for the camera.
std::string TestShoe(const char* stepMembers) {
    return std::string(R"({"type": "Prefab", "root": {"name": "Shoe", "components": [{"type": "SneakerShoeRO",
        "myType": "sneakers", "myAllMechanics": ["#step"]}], "children": [{"name": "Step", "id": "step",
        "components": [{"type": "tapSneakerMechanics")") + stepMembers + R"(}], "children": [{"name": "Cam", "id": "cam"}]}]}})";
}
// Named strings at namespace scope, because the cases keep only their c_str() pointers, which must
// stay valid while the tests run.
const std::string kTestShoeText = TestShoe(R"(, "cameraMechanicsRef": "#cam")");
// The same shoe with the required camera member left out.
const std::string kTestShoeWithoutCamera = TestShoe("");

// Plays two days automatically instead of only loading, so that the cases whose trouble appears
// during play get there too.
TEST_P(BadContent, StopsWithExitCodeTwoNamingTheFileAndTheField) {
    // Has to come before the edits, since changing a member needs the file to be there already.
    UseShippedAssets();
    for (const Edit& e : GetParam().edits) Apply(e);
    std::string output;
    EXPECT_EQ(RunCobbler({"--autoplay", "--days", "2"}, &output), 2) << output;
    // Keeps only the text from the last "error: " on, so a file name logged earlier cannot satisfy
    // the checks. When there is no error, rfind returns npos; std::min turns that into
    // output.size(), and substr gives an empty string instead of throwing.
    const std::string error = output.substr(std::min(output.rfind("error: "), output.size()));
    // File and field are matched separately, so the words between them are free to change.
    EXPECT_THAT(error, HasSubstr(GetParam().file)) << output;
    EXPECT_THAT(error, HasSubstr(GetParam().field)) << output;
}

// Goes from steps that cannot stand in a sequence, through level and progression rules and
// references that lead nowhere, to page settings and numbers. Indices in the expected text count
// from 0: in ["nailsOut", "finish"] the refused step is MSOMechanicsSequence[1]. A member of a
// component is written after its type in brackets, as in (levelManager).debugLevelSO. The last
// case expects a scene object's name in place of a file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContent,
    testing::Values(
        ContentCase{"StepWait", {{kLevel1, nullptr, "sneakerMechanicsSequence", R"(["wait"])"}}, "Level1.json",
                    "sneakerMechanicsSequence[0]: \"wait\" is not a step"},
        ContentCase{"StepFinish", {{kLevel3, nullptr, "MSOMechanicsSequence", R"(["nailsOut", "finish"])"}},
                    "Level3.json", "MSOMechanicsSequence[1]: \"finish\" is not a step"},
        ContentCase{"StepNumberWithoutValue", {{kLevel1, nullptr, "sneakerMechanicsSequence", "[99]"}}, "Level1.json",
                    "sneakerMechanicsSequence[0]: 99 is not a value"},
        ContentCase{"StepNameWithoutValue", {{kLevel1, nullptr, "sneakerMechanicsSequence", R"(["polish"])"}},
                    "Level1.json", "sneakerMechanicsSequence[0]: unknown value \"polish\""},
        ContentCase{"StepWithoutSlotInTheShoe", {kOnlyTestLevel, {kTestLevel, nullptr, nullptr, kTestLevelText}, {kTestShoe, nullptr, nullptr, kTestShoeText.c_str()}},
                    "Level.json", "sneakerMechanicsSequence[1]: \"clean\" has no step in Test/Shoe (its myAllMechanics[1] is past the list)"},
        ContentCase{"NoShoeTemplate", {{kLevel1, nullptr, "shoePrefab", nullptr}}, "Level1.json", "shoePrefab: is required"},
        ContentCase{"ShoeTemplateWithoutRunner", {{kLevel1, nullptr, "shoePrefab", R"("Prefab/BOXPfb")"}}, "Level1.json",
                    "shoePrefab: the root of Prefab/BOXPfb has no RepairObject"},
        ContentCase{"NoLevels", {{kProgression, nullptr, "allLevels", "[]"}}, "Progression.json",
                    "allLevels: needs at least one entry"},
        ContentCase{"NullLevels", {{kProgression, nullptr, "allLevels", "null"}}, "Progression.json",
                    "allLevels: expected a list"},
        ContentCase{"NullLevel", {{kProgression, nullptr, "allLevels", "[null]"}}, "Progression.json",
                    "allLevels[0]: is empty"},
        ContentCase{"DebugLevelWithoutItsLevel", {{kGame, "levelManager", "debugLevel", "true"}}, "Scenes/Game.json",
                    "(levelManager).debugLevelSO: is required when debugLevel is set"},
        ContentCase{"NoProgression", {{kGame, "levelManager", "_levelProgression", nullptr}}, "Scenes/Game.json",
                    "(levelManager)._levelProgression: is required"},
        ContentCase{"StepWithoutCameraReference", {kOnlyTestLevel, {kTestLevel, nullptr, nullptr, kTestLevelText},
                                                   {kTestShoe, nullptr, nullptr, kTestShoeWithoutCamera.c_str()}},
                    "Shoe.json", "(tapSneakerMechanics).cameraMechanicsRef: is required"},
        ContentCase{"TemplateMissingAClip", {{kMan, "Animator", "states", R"([{"clip": "Clips/Gone"}])"}},
                    "CharacterManPfb.json", "no AnimationClip at resource path \"Clips/Gone\""},
        ContentCase{"TemplateMissingAMaterial", {{kBox, "MeshRenderer", "materials", R"(["Materials/Gone"])"}},
                    "BOXPfb.json", "(MeshRenderer).materials[0]: "},
        ContentCase{"TemplateMissingAMesh", {{kBox, "MeshFilter", "mesh", R"("Meshes/Gone")"}}, "BOXPfb.json",
                    "(MeshFilter).mesh: "},
        ContentCase{"TemplateWithAnUnknownMember", {{kBox, nullptr, "shape", R"("round")"}}, "BOXPfb.json",
                    "shape: unknown member of a Prefab"},
        ContentCase{"PresetThatDoesNotParse", {{kPreset, nullptr, nullptr, R"({"type": "colorPresetSO", )"}},
                    "Female1.json", "not valid JSON"},
        ContentCase{"PresetWithTooFewColours", {{kPreset, nullptr, "characterColors", "[[1, 0, 0]]"}}, "Female1.json",
                    "characterColors: a preset needs at least 3 colours"},
        ContentCase{"WinPageWithoutWhatItShows", {{kCanvas, "delayedReveal", "content", nullptr}}, "CanvasPfb.json",
                    "(delayedReveal).content: is required"},
        ContentCase{"WinPageHidingItself", {{kCanvas, "delayedReveal", "content", R"("#winPage")"}}, "CanvasPfb.json",
                    "(delayedReveal).content: must be a part of the page"},
        ContentCase{"CoinPillNarrowerThanItsCoin", {{kCanvas, "labelPill", "maxWidth", "100"}}, "CanvasPfb.json",
                    "(labelPill).maxWidth: needs 0 <= padding <= minWidth <= maxWidth"},
        ContentCase{"IconRowKeptClearOfAFaceOfNoSize", {{kCanvas, "clearOfFace", "faceRadius", "0"}}, "CanvasPfb.json",
                    "(clearOfFace).faceRadius: must be above 0"},
        ContentCase{"SaveDefaultThatIsNotASave", {{kGame, "myDataFunc", "defaultData", R"("{\"money\": \"lots\"}")"}},
                    "Scenes/Game.json", "(myDataFunc).defaultData: is not a save"},
        ContentCase{"NumberPastAFloat", {{kGame, "Camera", "fieldOfView", "1e300"}}, "Scenes/Game.json",
                    "(Camera).fieldOfView: expected a number"},
        // Found only while playing: an empty reference names its object and field, it is not dereferenced.
        ContentCase{"CustomerWithoutAHand", {{kMan, "Character", "leftHand", nullptr}}, "CharacterManPfb.json",
                    "(Character).leftHand: is required"},
        ContentCase{"CustomerTemplateWithoutACustomer", {{kMan, nullptr, nullptr, R"({"type": "Prefab", "root": {"name": "Nobody"}})"}},
                    "LevelManager(levelManager)", ".myCharacter is empty (a reference to a Character)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Assets of each kind with a size or a number past its limit, through a scene that refers to one.
struct AssetCase {
    const char* name;
    // JSON of the only component in the probe scene; its type decides whether the asset is loaded
    // as a picture or as a mesh.
    const char* component;  // refers to "Test/Asset"
    // Paths and texts to write. The path of the first must appear in the output, even when the
    // trouble is in a file it refers to, as with the icon of negative size.
    std::vector<std::pair<const char*, std::string>> files;
    const char* field;
};

// Makes a file that claims more than it holds: a real 1 x 1 PNG with only its size fields
// overwritten. The header's checksum is not worked out again, so the expected message also needs
// the size to be judged in spite of that.
std::string PngClaiming(uint32_t width, uint32_t height) {
    std::string png = eng::image::EncodePng(eng::Texture(1, 1));
    for (int i = 0; i < 4; ++i) {  // the header's width and height, big-endian after the signature
        // The signature takes 8 bytes and the chunk's length and type another 8, which puts the
        // width at 16 and the height at 20. 12000 is 0x2EE0, so the four shifts write 00 00 2E E0.
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

// Nested(3) gives [[[]]], valid JSON whose only trouble is its depth. A parser that recurses
// without a limit could exhaust the stack at the 90000 used below.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string LatheProfile(int points) {
    std::string profile;
    // The comma goes in front of each point except the first: three points give [[1, 0], [1, 1],
    // [1, 2]].
    for (int i = 0; i < points; ++i) profile += (i ? ", [1, " : "[1, ") + std::to_string(i) + "]";
    return "[" + profile + "]";
}

// Uses a tiny scene instead of the shipped game, so the shipped content plays no part in the
// result.
class OversizedAsset : public ProgramTest, public testing::WithParamInterface<AssetCase> {};

// Both components name the same resource, so a case needs only to supply Test/Asset as .json or
// .png.
constexpr const char* kPicture = R"({"type": "Image", "picture": "Test/Asset"})";
constexpr const char* kMesh = R"({"type": "MeshFilter", "mesh": "Test/Asset"})";

TEST_P(OversizedAsset, IsRefusedWithExitCodeTwoNamingTheFileAndTheField) {
    const AssetCase& c = GetParam();
    // The scene exists only to refer to the asset, which makes the program load it.
    WriteAsset("Scenes/Probe.json", std::string(R"({"type": "Scene", "objects": [{"name": "Probe", "components": [)") +
                                        c.component + "]}]}");
    for (const auto& [file, text] : c.files) WriteAsset(file, text);
    std::string output;
    // Two frames are enough: an asset that was wrongly accepted lets the run end by itself and
    // fails on the exit code.
    EXPECT_EQ(RunCobbler({"--scene", "Probe", "--frames", "2"}, &output), 2) << output;
    // Searches the whole output, not only the last error as the content test does.
    EXPECT_THAT(output, HasSubstr(c.files.front().first)) << output;
    EXPECT_THAT(output, HasSubstr(c.field)) << output;
}

// Some cases respect one limit to reach another. A side of 5000 is below 8192, but 25 million
// pixels need more than 64 MB. 1024 sides are allowed, but with 1000 profile points they make
// about a million vertices. 4294967296 is 2 to the power 32, one more than a 32-bit index can
// hold, and 1e999 is far above the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Cases, OversizedAsset,
    testing::Values(
        AssetCase{"TextureSide", kPicture,
                  {{"Resources/Test/Asset.json", R"({"type": "Texture", "procedural": "solid", "width": 100000, "height": 100000})"}},
                  "width: must be at most 8192"},
        AssetCase{"TextureBytes", kPicture,
                  {{"Resources/Test/Asset.json", R"({"type": "Texture", "procedural": "solid", "width": 5000, "height": 5000})"}},
                  "width: 5000 x 5000 needs more than 64 MB"},
        AssetCase{"PngClaimingAHugePicture", kPicture, {{"Resources/Test/Asset.png", PngClaiming(12000, 12000)}},
                  "12000 x 12000 is past the largest side"},
        AssetCase{"IconOfNegativeSize", kPicture,
                  {{"Resources/Test/Asset.json", R"({"type": "Texture", "icon": "Test/Icon", "width": 8, "height": 8})"},
                   {"Resources/Test/Icon.json", R"({"type": "VectorIcon", "size": [-100, 100], "shapes": []})"}},
                  "Icon.json: size: must be greater than 0"},
        AssetCase{"CylinderSides", kMesh,
                  {{"Resources/Test/Asset.json", R"({"type": "Mesh", "builder": "cylinder", "sides": 2147483647})"}},
                  "sides: must be at most 1024"},
        AssetCase{"RoundedBoxSegments", kMesh,
                  {{"Resources/Test/Asset.json", R"({"type": "Mesh", "builder": "roundedBox", "segments": 2147483647})"}},
                  "segments: must be at most 64"},
        AssetCase{"LatheVertices", kMesh,
                  {{"Resources/Test/Asset.json",
                    R"({"type": "Mesh", "builder": "lathe", "sides": 1024, "profile": )" + LatheProfile(1000) + "}"}},
                  "sides: would make about"},
        AssetCase{"TriangleIndexPast32Bits", kMesh,
                  {{"Resources/Test/Asset.json",
                    R"({"type": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 4294967296]})"}},
                  "triangles[2]: expected a whole number from 0 to 4294967295"},
        AssetCase{"JsonNestedTooDeep", kMesh, {{"Resources/Test/Asset.json", Nested(90000)}}, "nested more than 256 deep"},
        AssetCase{"NumberPastADouble", kMesh,
                  {{"Resources/Test/Asset.json", R"({"type": "Mesh", "builder": "box", "size": [1e999, 1, 1]})"}},
                  "a number is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// Command lines that must stop before anything runs ("BIG" stands for a file of a gigabyte,
// "DEEP" for a script nested 90000 deep).
struct OptionCase {
    const char* name;
    // Put after the common options, so "--frames -3" follows a valid "--frames 3" and must still
    // be refused.
    std::vector<std::string> args;
    // The option's name or, for scripts too large or too deep, the file with the reason.
    const char* named;  // what the message must name
};

class BadOption : public ProgramTest, public testing::WithParamInterface<OptionCase> {};

TEST_P(BadOption, StopsWithExitCodeTwoNamingTheOption) {
    // An empty but valid scene, so the refusal cannot come from the content.
    WriteAsset("Scenes/Game.json", R"({"type": "Scene", "objects": []})");
    const std::string big = DataPath("big.json");  // a gigabyte of nothing, without using the disk
    // resize_file needs a file that exists, so an empty one is written first and then grown to
    // 1073741824 bytes.
    eng::files::WriteAll(big, "");
    std::filesystem::resize_file(big, std::uintmax_t(1) << 30);
    // Without a window and for three frames only, so a run that accepts a bad option still comes
    // to an end.
    std::vector<std::string> args = {"--headless", "--frames", "3", "--assets", AssetPath("")};
    const std::string deep = DataPath("deep.json");
    // Only 180000 bytes, so it is meant to pass the size limit and be stopped by its depth.
    eng::files::WriteAll(deep, Nested(90000));
    // The placeholders are replaced here because the table is built before the test has a data
    // folder to put the files in.
    for (const std::string& a : GetParam().args) args.push_back(a == "BIG" ? big : a == "DEEP" ? deep : a);
    std::string output;
    EXPECT_EQ(RunProgram(args, &output), 2) << output;
    EXPECT_THAT(output, HasSubstr(GetParam().named)) << output;
}

// "nan" and "inf" are texts that strtod reads as numbers, so parsing alone does not refuse them,
// and nan also slips past a plain dt <= 0 test because comparisons with it are false. /dev/zero
// never ends, so the size limit has to act during the reading, not after it. 99999999999 is above
// 2147483647, the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOption,
    testing::Values(OptionCase{"FrameTimeNotANumber", {"--dt", "nan"}, "--dt"},
                    OptionCase{"FrameTimeInfinite", {"--dt", "inf"}, "--dt"},
                    OptionCase{"FrameTimeNegative", {"--dt", "-0.01"}, "--dt"},
                    OptionCase{"FrameTimeZero", {"--dt", "0"}, "--dt"},
                    OptionCase{"UnknownOption", {"--fast"}, "--fast"},
                    OptionCase{"ValueNotAllowed", {"--haptics", "loud"}, "--haptics"},
                    OptionCase{"NegativeFrames", {"--frames", "-3"}, "--frames"},
                    OptionCase{"EmptyDataFolder", {"--data-dir", ""}, "--data-dir"},
                    OptionCase{"ScriptThatNeverEnds", {"--script", "/dev/zero"}, "/dev/zero: larger than"},
                    OptionCase{"ScriptOfAGigabyte", {"--script", "BIG"}, "big.json: larger than"},
                    OptionCase{"ScriptMissing", {"--script", "none.json"}, "--script"},
                    OptionCase{"ScriptNestedTooDeep", {"--script", "DEEP"}, "deep.json: nested more than 256 deep"},
                    OptionCase{"ScreenshotTimeNotANumber", {"--screenshot-at", "nan:shot.png"}, "--screenshot-at"},
                    OptionCase{"WindowSizePastInt", {"--size", "99999999999x960"}, "--size"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace bad_input_test
