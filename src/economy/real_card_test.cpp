// The real-card offer: the country list's reading, the delivery form (every problem marked at once,
// nothing sent while incomplete, the sent fields in order, the saved details pasted, cancel), the
// saved-details and submission replies, and the decoration's timed steps.
#include "economy/real_card.h"

#include <gtest/gtest.h>

#include "link/hub_requests.h"
#include "platform/scene/input_field.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"
#include "shell/shell_test_world.h"

namespace tess::economy {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Checks the grid through its rows, then the shipped list, then the line splitter on its own.
TEST(RealCardCountries, ReadsNameAndCodeOfEachLineAndSkipsShortOnes) {
  struct Case {
    const char* name;
    const char* text;
    Rows rows;
  };
  // In the carriage return case each line splits into three fields, the last one empty, and the
  // grid reads the first two. "Nowhere" gives a single field and is dropped, while the third field
  // of "Italy,IT,extra" is ignored.
  const Case cases[] = {
      {"plain", "Armenia,AM\nFrance,FR", {{"Armenia", "AM"}, {"France", "FR"}}},
      {"carriage returns", "Armenia,AM\r\nFrance,FR\r\n", {{"Armenia", "AM"}, {"France", "FR"}}},
      {"quoted with a comma", "\"Korea, Republic of\",KR", {{"Korea, Republic of", "KR"}}},
      {"a doubled quote stays doubled", "\"The \"\"Land\"\"\",XL", {{"The \"\"Land\"\"", "XL"}}},
      {"an empty first field", ",XX\nSpain,ES", {{"", "XX"}, {"Spain", "ES"}}},
      {"one field only", "Nowhere\nItaly,IT,extra", {{"Italy", "IT"}}},
      {"empty lines", "\n\nItaly,IT\n\n", {{"Italy", "IT"}}},
      {"a name twice keeps its place", "A,1\nB,2\nA,3", {{"A", "3"}, {"B", "2"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(CSVReader::SplitCsvGrid(c.text), c.rows) << c.name;

  const Rows shipped = CSVReader::SplitCsvGrid(realCardCountriesText());
  // An ASSERT, because the next lines index into the rows. The list has 12 rows: the caption and
  // 11 countries.
  ASSERT_GT(shipped.size(), 10u);
  EXPECT_EQ(shipped[0].first, "Country") << "option 0 is the caption";
  EXPECT_EQ(shipped[1], (std::pair<std::string, std::string>{"Armenia", "AM"}));
  // Starts at 1 because the caption's code, "-", is one character long.
  for (std::size_t i = 1; i < shipped.size(); ++i) EXPECT_EQ(shipped[i].second.size(), 2u) << shipped[i].first;
  // The two commas in a row give the empty field, and the comma inside the quotes does not split.
  EXPECT_EQ(CSVReader::SplitCsvLine("a,,\"b,c\",d"), (std::vector<std::string>{"a", "", "b,c", "d"}));
}

// The two readers treat a missing status differently: the saved details are still accepted, while
// the submission counts as not successful.
TEST(RealCardReplies, SavedDetailsAndSubmissionAnswers) {
  const auto full = link::readRealCardDetails(
      R"({"status":true,"fullName":"Ani K","email":"a@b.am","country":"Armenia","city":"Yerevan","address":"1 Main","zipCode":"0010","phone":"+374"})");
  ASSERT_TRUE(full);
  // Seven entries: each key of the reply except status.
  EXPECT_EQ(full->size(), 7u);
  EXPECT_EQ(full->at("zipCode"), "0010");
  const auto partial = link::readRealCardDetails(R"({"fullName":"Ani K","country":"Armenia","city":5})");
  ASSERT_TRUE(partial) << "no status fills the form too";
  EXPECT_EQ(partial->at("fullName"), "Ani K");
  EXPECT_EQ(partial->at("city"), "") << "a field that is not text is empty";
  EXPECT_EQ(partial->at("phone"), "");
  // No result for empty text, an explicit false status, an array, text that is not JSON, and JSON
  // that is a bare string.
  for (const char* nothing : {"", R"({"status":false,"fullName":"x"})", "[]", "not json", "\"text\""})
    EXPECT_FALSE(link::readRealCardDetails(nothing)) << nothing;

  // Three outcomes: true for the boolean true alone, false for other replies, including the string
  // "true" and broken JSON, and no value for empty text.
  const std::pair<const char*, std::optional<bool>> statuses[] = {
      {R"({"status":true})", true}, {R"({})", false},           {R"({"status":false})", false},
      {R"({"status":"true"})", false}, {"not json", false},    {"", std::nullopt},
  };
  for (const auto& [text, status] : statuses) EXPECT_EQ(link::readRealCardStatus(text), status) << text;
}

// Builds a form by hand with six inputs and a country drop-down. It has no buttons and no form
// panel, so the tests call the form's methods directly and the form must cope with unset handles.
struct RealCardFormTest : shell_test::ShellWorld {
  RealCardFormTest() {
    // The services are static and these functions capture this fixture, so the destructor has to
    // clear them before the next test runs.
    RealCardGiftSubmitForm::services().send = [this](const Rows& f) { sent.push_back(f); };
    RealCardGiftSubmitForm::services().load = [this] { ++loads; };
    scene::Node* root = scene.createRoot("Form");
    // Kept inactive while the parts are added. The form's creation reads the drop-down and the
    // input lists, so it must not run before they are filled; setActive(true) at the end sets it
    // off.
    root->setActive(false);
    form = root->addComponent<RealCardGiftSubmitForm>();
    const char* names[] = {"fullName", "email", "city", "address", "zipCode", "phone"};
    for (const char* name : names) {
      scene::Node* n = root->createChild(name);
      n->addComponent<scene::InputField>();
      auto* check = n->addComponent<shell::ValidateInputEmptiness>();
      check->warningGameobject = n->createChild("Warning");
      check->borderImage = n->createChild("Border")->addComponent<scene::Image>();
      form->inputNames.push_back(name);
      form->inputFields.push_back(check);
      // The same warning and border objects go into the form's own lists, because Cancel clears
      // marks through those lists and not through the checks.
      form->warningGameobjects.push_back(check->warningGameobject);
      form->borderImages.push_back(check->borderImage);
    }
    scene::Node* d = root->createChild("Country");
    form->countryDropdown = d->addComponent<scene::Dropdown>();
    form->dropdownWarning = d->createChild("Warning");
    // Starts hidden, so a test that finds it shown knows that validation switched it on.
    form->dropdownWarning->setActive(false);
    form->popupPanel = root->createChild("Result");
    form->successPanel = form->popupPanel->createChild("Success");
    form->failPanel = form->popupPanel->createChild("Fail");
    root->setActive(true);
  }
  ~RealCardFormTest() override { RealCardGiftSubmitForm::services() = {}; }

  // Relies on the names and fields being added in pairs, so one index serves both lists.
  scene::InputField* input(const char* name) {
    for (std::size_t i = 0; i < form->inputNames.size(); ++i)
      if (form->inputNames[i] == name) return form->inputFields[i]->inputField();
    return nullptr;
  }
  // An unknown name gives false, the same as an unmarked field, so callers must pass one of the
  // fixture's names.
  bool marked(const char* name) {
    for (std::size_t i = 0; i < form->inputNames.size(); ++i)
      if (form->inputNames[i] == name) return form->warningGameobjects[i]->activeSelf();
    return false;
  }
  // Each text contains its own key, as in "x email", so a value sent under the wrong key shows up
  // in the comparison. The country is left unchosen.
  void fillAll() {
    for (const auto& name : form->inputNames) input(name.c_str())->setText("x " + name);
  }
  // Gives the option's index, or -1 for a name that is not listed.
  int option(const char* country) {
    const auto& options = form->countryDropdown->options();
    for (std::size_t i = 0; i < options.size(); ++i)
      if (options[i] == country) return static_cast<int>(i);
    return -1;
  }

  RealCardGiftSubmitForm* form = nullptr;
  // One entry for each call of the send service, so its size also shows that nothing was sent
  // twice.
  std::vector<Rows> sent;
  int loads = 0;
};

TEST_F(RealCardFormTest, AnIncompleteFormMarksEveryProblemAndSendsNothing) {
  fillAll();
  // Two problems at once, a blank city and no country, to show that the first failure does not
  // stop the later check.
  input("city")->setText("   ");
  form->Submit();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(marked("city")) << "white space is empty";
  EXPECT_FALSE(marked("email"));
  EXPECT_TRUE(form->dropdownWarning->activeSelf()) << "no country is marked in the same pass";

  input("city")->setText("Yerevan");
  // Set from code, yet it reaches the same listener as a player's choice, so the mark goes before
  // the next Submit.
  form->countryDropdown->setValue(option("Armenia"));
  EXPECT_FALSE(form->dropdownWarning->activeSelf()) << "choosing a country clears its mark";
  form->Submit();
  ASSERT_EQ(sent.size(), 1u);
  const Rows expected{{"country", "Armenia"}, {"fullName", "x fullName"}, {"email", "x email"}, {"city", "Yerevan"},
                      {"address", "x address"}, {"zipCode", "x zipCode"}, {"phone", "x phone"}};
  EXPECT_EQ(sent[0], expected) << "the country first, then the inputs in order";
  // The code is read separately; the sent row above carries the country's name.
  EXPECT_EQ(form->GetSelectedCountryCode(), "AM");
}

TEST_F(RealCardFormTest, SavedDetailsFillTheFormAndAnUnknownCountryChoosesNone) {
  form->PasteData({{"fullName", "Ani K"}, {"country", "Armenia"}});
  EXPECT_EQ(input("fullName")->text(), "Ani K");
  EXPECT_EQ(input("email")->text(), "") << "missing keys empty the input";
  EXPECT_EQ(form->countryDropdown->value(), option("Armenia"));

  // The second paste has no fullName, and the name from the first paste must disappear: details
  // are replaced, not merged.
  form->PasteData({{"country", "Atlantis"}, {"email", "a@b.am"}});
  EXPECT_EQ(form->countryDropdown->value(), 0);
  EXPECT_EQ(input("fullName")->text(), "");
  EXPECT_EQ(input("email")->text(), "a@b.am");
  form->Submit();
  EXPECT_TRUE(sent.empty()) << "invalid until a country is picked";
}

TEST_F(RealCardFormTest, CancelEmptiesTheFormWithoutMarksAndTheResultPanelsShow) {
  fillAll();
  // A country other than the caption is chosen first, so the later check for 0 proves that Cancel
  // reset it.
  form->countryDropdown->setValue(option("France"));
  form->Cancel();
  // Cancel runs Submit on the emptied form, so this checks that validation stops it before the
  // service.
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(form->countryDropdown->value(), 0);
  for (const auto& name : form->inputNames) {
    EXPECT_EQ(input(name.c_str())->text(), "") << name;
    EXPECT_FALSE(marked(name.c_str())) << name;
  }
  EXPECT_FALSE(form->dropdownWarning->activeSelf());
  EXPECT_FALSE(form->node().activeSelf());

  form->Toggle(true);
  // Exactly one: Cancel hid the node without going through Toggle, so it added no load.
  EXPECT_EQ(loads, 1) << "opening asks for the saved details";
  form->Fail();
  EXPECT_TRUE(form->popupPanel->activeSelf());
  EXPECT_TRUE(form->failPanel->activeSelf());
  EXPECT_FALSE(form->successPanel->activeSelf());
  // Follows Fail with nothing closed in between, so Success itself has to switch the failure panel
  // off.
  form->Success();
  EXPECT_TRUE(form->successPanel->activeSelf());
  EXPECT_FALSE(form->failPanel->activeSelf());
}

TEST_F(RealCardFormTest, TheDecorationRunsOnlyOnceEnabledAndStoppingRestoresTheNormalLayout) {
  scene::Node* n = scene.createRoot("Offer");
  auto* offer = n->addComponent<OfferWithRealCardAnimation>();
  offer->defaultLayoutGameobject = n->createChild("Default");
  offer->offerLayoutGameobject = n->createChild("RealCard");
  offer->offerLayoutGameobject->setActive(false);
  offer->bonusRect = offer->defaultLayoutGameobject->createChild("Bonus");
  offer->ribbonRedRect = offer->defaultLayoutGameobject->createChild("Ribbon");

  // Toggled while canAnimate is still false, so the call must change nothing.
  offer->ToggleAnimation();
  EXPECT_FALSE(offer->IsActive) << "not before the lobby enables it";
  offer->EnableAnimation();
  offer->ToggleAnimation();
  EXPECT_TRUE(offer->IsActive);
  engine.setTimeScale(0);  // the steps follow real time
  // The checks sit just beside the step times: 1.9 s and 2.1 s around the first step at 2 s, then
  // 6.1 s and 10.1 s, each shortly after a step.
  clock.advance(1.9);
  EXPECT_FALSE(offer->showsOffer());
  clock.advance(0.2);
  EXPECT_TRUE(offer->showsOffer()) << "the offer step after 2 s";
  clock.advance(4.0);
  EXPECT_FALSE(offer->showsOffer()) << "then the default step 4 s later";
  clock.advance(4.0);
  EXPECT_TRUE(offer->showsOffer());
  clock.advance(0.2);
  // Stopped while the offer layout is showing, so the stop has to switch the layouts back as well
  // as end the steps.
  offer->ToggleAnimation();
  EXPECT_FALSE(offer->IsActive);
  EXPECT_FALSE(offer->offerLayoutGameobject->activeSelf());
  EXPECT_TRUE(offer->defaultLayoutGameobject->activeSelf());
  EXPECT_FLOAT_EQ(offer->bonusRect->transform().localScale().x, 1.f);
  EXPECT_FLOAT_EQ(offer->ribbonRedRect->transform().anchoredPosition().y, 0.f);
  // Long enough for two more steps of 4 s, had the chain survived.
  clock.advance(10.0);
  EXPECT_FALSE(offer->showsOffer()) << "no step after the stop";

  // A decoration whose screen was never shown yet leaves every other tween alone.
  engine.setTimeScale(1);
  scene::Node* hidden = scene.createRoot("Hidden");
  hidden->setActive(false);
  // The root is inactive, so onCreated has not run and animationId is still empty when
  // StartAnimation is called; the id must be made there.
  auto* unmade = hidden->addComponent<OfferWithRealCardAnimation>();
  bool otherDone = false;
  // This tween has no id, so a kill with an empty id would end it and otherDone would stay false.
  // It runs on scaled time, which is why the time scale is put back to 1 first.
  tween::delay({}, 0.5f).onComplete([&] { otherDone = true; });
  unmade->EnableAnimation();
  unmade->StartAnimation();
  unmade->StopAnimation();
  clock.advance(1.0);
  EXPECT_TRUE(otherDone);
}

}  // namespace
}  // namespace tess::economy
