// The starter phrase base shipped in data/Base: six plain Windows-1251 files
// with CR LF line ends, read here by path and decoded as the line list decodes
// them. Every key line of Words.Dat gives whole replies, enough of them
// (three at least once the base is made from its sources in data/base-src,
// two for the base written before them), no key can never answer because a
// key above it is found wherever it is, and no line reads as rude, so the
// system's own words never draw a rebuke when a user says them back. Two
// tables check that the keys fire where they should: phrases of a first
// conversation with the key that must answer each, and phrases whose words
// hold short keys, answered by the key named or by none.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base_file.h"
#include "cp1251.h"
#include "key_line.h"
#include "key_order.h"
#include "keyword_scan.h"
#include "rude_words.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

struct StarterFile {
  std::string_view name;  // in the Base folder
  std::size_t minLines;
};

// Words.Dat: the header line and at least 400 key lines. Its keys answer
// most phrases; W1.Dat and W2.Dat answer the rest, each line one that fits
// almost any question or statement, and they grow with every conversation.
constexpr std::array<StarterFile, 6> kStarterFiles = {{
    {"Words.Dat", 401},
    {"W1.Dat", 50},
    {"W2.Dat", 15},
    {"Povtor.Dat", 25},
    {"X.Dat", 25},
    {"Pause.Dat", 25},
}};

constexpr std::size_t kMaxLineBytes = 200;

// The base made from its sources (data/base-src) keeps the rules written for
// a conversation with anyone: at least three replies a key, and thousands of
// keys.
bool madeFromSources() {
  return std::filesystem::is_directory(SOBESEDNIK_DATA_DIR "/base-src");
}
std::size_t minReplies() {
  return madeFromSources() ? 3 : 2;
}

std::string readBaseBytes(std::string_view name) {
  const std::string path = std::string(SOBESEDNIK_DATA_DIR "/Base/") + std::string(name);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path << " cannot be opened";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> baseLines(std::string_view name) {
  return decodeBaseFile(readBaseBytes(name));
}

// The key of a key line, or the whole line when it has no key delimiter.
std::string_view keyOf(std::string_view line) {
  return line.substr(0, findKeyDelimiter(line));
}

// The first rude word that the scan finds in `phraseKey`, or nullopt.
std::optional<std::string_view> rudeWordIn(std::string_view phraseKey) {
  for (std::string_view word : rudeWordList().subspan(1)) {
    if (keywordFound(word, phraseKey)) return word;
  }
  return std::nullopt;
}

// The key that answers `phraseKey` in the keyword stage: that of the first key
// line, from line 1 on, that has replies and whose key the stage finds in it
// (a space at an end of a key a word boundary); empty when none does.
std::string_view answeringKey(const std::vector<std::string>& words, std::string_view phraseKey) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (!hasReplies(words[i])) continue;
    const std::string_view key = keyOf(words[i]);
    if (wordKeyFound(key, phraseKey)) return key;
  }
  return {};
}

// Windows-1251 text in guillemets, as UTF-8 for a failure message.
std::string shown(std::string_view cp1251) {
  return "«" + cp1251ToUtf8(cp1251) + "»";
}

TEST(StarterBaseTest, FilesArePlainCrLfWindows1251Text) {
  for (const StarterFile& f : kStarterFiles) {
    const std::string bytes = readBaseBytes(f.name);
    ASSERT_FALSE(bytes.empty()) << f.name;
    EXPECT_NE(bytes.rfind("{\\rtf", 0), 0u) << f.name << " is RTF";
    EXPECT_TRUE(bytes.ends_with("\r\n")) << f.name << " does not end in CR LF";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const bool loneCr = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
      const bool loneLf = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
      ASSERT_FALSE(loneCr || loneLf) << f.name << " has a lone line break at byte " << i;
      // The one byte that Windows-1251 leaves unassigned: a text that was not
      // converted from UTF-8 as a whole.
      ASSERT_NE(bytes[i], '\x98') << f.name << " holds byte 0x98 at " << i;
    }

    const std::vector<std::string> lines = decodeBaseFile(bytes);
    // Made from its sources, the base has thousands of keys.
    const std::size_t minLines = f.name == "Words.Dat" && madeFromSources() ? 2001 : f.minLines;
    EXPECT_GE(lines.size(), minLines) << f.name;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      const std::string where = std::string(f.name) + ":" + std::to_string(i) + " " + shown(line);
      ASSERT_FALSE(line.empty()) << f.name << ":" << i << " is empty";
      // A key line may begin with the space of a whole-word key.
      if (f.name != "Words.Dat" || i == 0) {
        EXPECT_NE(line.front(), ' ') << where;
      }
      EXPECT_NE(line.back(), ' ') << where;
      EXPECT_LE(line.size(), kMaxLineBytes) << where;
      EXPECT_TRUE(
          std::ranges::none_of(line, [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
          << where << " holds a control byte";
      EXPECT_TRUE(seen.insert(line).second) << where << " stands twice";
    }
  }
}

TEST(StarterBaseTest, NoLineReadsAsRude) {
  for (const StarterFile& f : kStarterFiles) {
    const std::vector<std::string> lines = baseLines(f.name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::optional<std::string_view> word = rudeWordIn(upperFold(lines[i]));
      EXPECT_FALSE(word.has_value()) << f.name << ":" << i << " " << shown(lines[i]) << " holds "
                                     << cp1251ToUtf8(word.value_or(""));
    }
  }
}

// Each draw of the keyword stage, r = 1 to the count of ";" in the line, gives
// one whole reply, and the replies drawn make up the line after its key. A key
// has a word, and at most one space, a word boundary, at either end.
TEST(StarterBaseTest, WordsDatKeyLinesGiveEnoughWholeReplies) {
  const std::vector<std::string> lines = baseLines("Words.Dat");
  ASSERT_GE(lines.size(), 2u);
  std::set<std::string_view> keys;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string where = "Words.Dat:" + std::to_string(i) + " " + shown(line);
    const std::size_t delimiter = findKeyDelimiter(line);
    ASSERT_NE(delimiter, std::string_view::npos) << where << " has no key delimiter";
    ASSERT_TRUE(hasReplies(line)) << where << " has no replies";
    const std::string_view key = line.substr(0, delimiter);
    EXPECT_EQ(key, upperFold(key)) << where << ": the key holds lowercase letters";
    EXPECT_EQ(key.find(';'), std::string_view::npos) << where;
    EXPECT_FALSE(key.starts_with("  ") || key.ends_with("  ")) << where;
    EXPECT_FALSE(keyNeverFound(key)) << where << ": a key of spaces alone";
    EXPECT_TRUE(keys.insert(key).second) << where << ": the key stands on an earlier line";

    const auto draws = static_cast<std::size_t>(std::ranges::count(line, ';'));
    EXPECT_GE(draws, minReplies()) << where;
    if (!madeFromSources()) {
      EXPECT_LE(draws, 4u) << where;
    }
    std::string rebuilt = std::string(key) + "^";
    for (std::size_t r = 1; r <= draws; ++r) {
      const std::string_view reply = replyAt(line, delimiter, r);
      ASSERT_FALSE(reply.empty()) << where << ": reply " << r << " is empty";
      EXPECT_EQ(reply.find('^'), std::string_view::npos) << where << ": reply " << r;
      EXPECT_NE(reply.front(), ' ') << where << ": reply " << r;
      EXPECT_NE(std::string_view(".!?").find(reply.back()), std::string_view::npos)
          << where << ": reply " << r << " does not end a sentence";
      rebuilt.append(reply).push_back(';');
    }
    EXPECT_EQ(rebuilt, line) << where;
  }
}

// A key found wherever a key below it is would answer every phrase that
// holds the lower one, which could then never answer: a key that holds
// another stands above it («ТЕБЯ ЗОВУТ» above «ЗОВУТ», « КОТ УМЕР» above
// « КОТ»), word boundaries respected (key_order.h).
TEST(StarterBaseTest, NoKeyHidesAKeyBelowIt) {
  const std::vector<std::string> lines = baseLines("Words.Dat");
  std::vector<std::string_view> keys;
  for (std::size_t i = 1; i < lines.size(); ++i) keys.push_back(keyOf(lines[i]));
  for (const HiddenKey& hidden : hiddenKeys(keys)) {
    ADD_FAILURE() << "key " << shown(keys[hidden.key]) << " (line " << hidden.key + 1
                  << ") never answers: "
                  << (hidden.by ? "key " + shown(keys[*hidden.by]) + " (line " +
                                      std::to_string(*hidden.by + 1) +
                                      ") above it is found wherever it is"
                                : std::string("it is found in no phrase"));
  }
  // Of two keys without word boundaries, the upper is not even found in the
  // text of the lower (the scan's restart rule leaves a few such phrases to
  // the lower key, yet the phrase that is the lower key would be the upper's).
  std::map<std::string_view, std::size_t> plainAbove;
  for (std::size_t lower = 0; lower < keys.size(); ++lower) {
    const std::string_view key = keys[lower];
    if (keyPattern(key).wholeWord()) continue;
    for (std::size_t from = 0; from < key.size(); ++from) {
      for (std::size_t length = 1; from + length <= key.size(); ++length) {
        const auto upper = plainAbove.find(key.substr(from, length));
        if (upper == plainAbove.end() || !keywordFound(upper->first, key)) continue;
        ADD_FAILURE() << "key " << shown(upper->first) << " (line " << upper->second + 1
                      << ") is found in key " << shown(key) << " (line " << lower + 1 << ")";
      }
    }
    plainAbove.emplace(key, lower);
  }
}

// A phrase typed by a user, in UTF-8, and the key that must answer it, empty
// when no key may.
struct PhraseCase {
  std::string_view phrase;
  std::string_view key;
};

// Checks each phrase as the say command would meet it: the rudeness stage
// passes it on, and the keyword stage answers it with the key of the case.
void expectAnsweredAsTabled(std::span<const PhraseCase> cases) {
  const std::vector<std::string> words = baseLines("Words.Dat");
  ASSERT_GE(words.size(), 2u);
  for (const PhraseCase& c : cases) {
    const std::optional<std::string> bytes = utf8ToCp1251(c.phrase);
    ASSERT_TRUE(bytes.has_value()) << "«" << c.phrase << "» is not Windows-1251 text";
    const std::string phraseKey = upperFold(*bytes);
    EXPECT_FALSE(rudeWordIn(phraseKey).has_value()) << "«" << c.phrase << "» reads as rude";
    EXPECT_EQ(cp1251ToUtf8(answeringKey(words, phraseKey)), c.key) << "«" << c.phrase << "»";
  }
}

TEST(StarterBaseTest, FirstConversationPhrasesAreAnsweredByTheirKey) {
  constexpr PhraseCase kCases[] = {
      {"привет", " ПРИВЕТ "},
      {"Привет! Как дела?", " КАК ДЕЛА"},
      {"здравствуйте", " ЗДРАВСТВ"},
      {"доброе утро", " ДОБРОЕ УТРО"},
      {"добрый вечер!", " ДОБРЫЙ ВЕЧЕР"},
      {"как тебя зовут?", " КАК ТЕБЯ ЗОВУТ"},
      {"а тебя как зовут", " ТЕБЯ КАК ЗОВУТ"},
      {"меня зовут Аня", ""},  // a key that learns the name answers: not a plain key
      {"а меня Марина", ""},
      {"а я Саша", " Я САША "},
      {"а мою кошку зовут Мурка", " МОЮ КОШК"},
      {"сколько тебе лет?", " СКОЛЬКО ТЕБЕ ЛЕТ"},
      {"мне 25 лет", " МНЕ 2"},
      {"мне 30", " МНЕ 3"},
      {"кто ты?", " КТО ТЫ"},
      {"ты робот?", " ТЫ РОБОТ"},
      {"ты человек или программа?", " ТЫ ЧЕЛОВЕК"},
      {"где ты живёшь?", " ГДЕ ТЫ ЖИВЁШЬ"},
      {"я живу в Казани", " Я ЖИВУ В "},
      {"я из Москвы", " Я ИЗ "},
      {"что ты умеешь?", " ЧТО ТЫ УМЕЕШЬ"},
      {"что ты любишь делать?", " ЧТО ТЫ ЛЮБИШЬ ДЕЛАТЬ"},
      {"почему люди грустят?", " ПОЧЕМУ "},
      {"мне грустно", " МНЕ ГРУСТН"},
      {"а тебе грустно бывает?", " ТЕБЕ ГРУСТНО"},
      {"я устал", " Я УСТАЛ"},
      {"мне скучно", " МНЕ СКУЧНО"},
      {"мне одиноко", " МНЕ ОДИНОКО"},
      {"какое у тебя настроение?", " КАКОЕ У ТЕБЯ НАСТРОЕНИЕ"},
      {"спасибо!", " СПАСИБ"},
      {"извини", " ИЗВИНИ"},
      {"ты молодец", " ТЫ МОЛОДЕЦ"},
      {"ты умный", " ТЫ УМНЫЙ"},
      {"пока!", " ПОКА!"},
      {"ну пока", " НУ ПОКА"},
      {"ладно, пока", " ПОКА "},
      {"до свидания", " ДО СВИДАН"},
      {"спокойной ночи", " СПОКОЙНОЙ НОЧИ"},
      {"я люблю музыку", " Я ЛЮБЛЮ МУЗЫК"},
      {"какие фильмы ты любишь?", " КАКИЕ ФИЛЬМЫ ТЫ ЛЮБИШЬ"},
      {"я читаю книгу", " Я ЧИТАЮ"},
      {"у меня есть кошка", " У МЕНЯ ЕСТЬ КОШК"},
      {"у меня собака", " У МЕНЯ СОБАК"},
      {"какая сегодня погода?", " КАКАЯ СЕГОДНЯ ПОГОДА"},
      {"на улице идёт дождь", " ИДЁТ ДОЖДЬ"},
      {"я люблю зиму", " ЛЮБЛЮ ЗИМ"},
      {"я больше всего люблю весну", " ЛЮБЛЮ ВЕСН"},
      {"я работаю программистом", " Я РАБОТАЮ "},
      {"я учусь в школе", " Я УЧУСЬ В"},
      {"я работаю учителем в школе", " Я РАБОТАЮ "},
      {"у меня завтра экзамен", " ЗАВТРА ЭКЗАМЕН"},
      {"я люблю пиццу", " ЛЮБЛЮ ПИЦЦ"},
      {"я хочу есть", " ХОЧУ ЕСТЬ"},
      {"что ты ешь?", " ЧТО ТЫ ЕШЬ"},
      {"ты спишь?", " ТЫ СПИШЬ"},
      {"у меня есть брат", " У МЕНЯ ЕСТЬ БРАТ"},
      {"я играю в футбол", " Я ИГРАЮ В ФУТБОЛ"},
      {"я люблю играть в компьютерные игры", " ЛЮБЛЮ ИГРАТЬ В "},
      {"расскажи анекдот", " РАССКАЖИ АНЕКДОТ"},
      {"расскажи о себе", " О СЕБЕ"},
      {"расскажи что-нибудь", " РАССКАЖИ ЧТО-НИБУДЬ"},
      {"как ты думаешь, что будет завтра?", " ЧТО БУДЕТ"},
      {"я не знаю", " НЕ ЗНАЮ"},
      {"это круто", " КРУТО "},
      {"хорошо", " ХОРОШО "},
      {"нормально", " НОРМАЛЬНО "},
      {"так себе", " ТАК СЕБЕ"},
      {"неплохо", " НЕПЛОХО "},
      {"плохо", " ПЛОХО "},
      {"а ты?", " А ТЫ?"},
      {"а у тебя как?", " А У ТЕБЯ КАК?"},
      {"я поеду на море", " ПОЕДУ НА МОРЕ"},
      {"у меня день рождения", " У МЕНЯ ДЕНЬ РОЖДЕНИЯ"},
      {"с днём рождения!", "М РОЖДЕНИЯ"},
      {"с Новым годом", " С НОВЫМ ГОДОМ"},
      {"давай поговорим", " ДАВАЙ ПОГОВОРИМ"},
      {"мне было приятно поболтать", " ПРИЯТНО ПОБОЛТАТЬ"},
      {"ты мне нравишься", " ТЫ МНЕ НРАВИШЬСЯ"},
      {"я тебя люблю", " ТЕБЯ ЛЮБЛЮ"},
      {"можно вопрос?", " МОЖНО ВОПРОС"},
      {"помоги мне", ""},  // memory: a plea too broad for a key
      {"почему небо голубое?", " ПОЧЕМУ НЕБО ГОЛУБ"},
      {"я ходил гулять", " ГУЛЯТЬ"},
      {"я смотрю сериал", " СМОТРЮ СЕРИАЛ"},
      {"ты смотрел Звёздные войны?", " ТЫ СМОТРЕЛ "},
      {"мой любимый цвет синий", " МОЙ ЛЮБИМЫЙ ЦВЕТ"},
      {"как прошёл твой день?", " ТВОЙ ДЕНЬ"},
      {"всё отлично", " ОТЛИЧНО "},
      {"ничего нового", " НИЧЕГО НОВОГО "},
      {"что нового?", " ЧТО НОВОГО "},
      {"мне пора", " МНЕ ПОРА"},
      {"увидимся завтра", " УВИДИМСЯ"},
      {"я пью чай с лимоном", " ПЬЮ ЧАЙ"},
      {"ахахах", " АХАХ"},
      {")))", " ))"},
      {"я девушка", " Я ДЕВУШКА"},
      {"ты мальчик или девочка?", " ТЫ МАЛЬЧИК"},
      {"я люблю рисовать", " Я ЛЮБЛЮ РИСОВАТЬ"},
      {"а ты любишь кошек?", " ЛЮБИШЬ КОШ"},
      {"мне не скучно", " МНЕ НЕ СКУЧНО"},
      {"мне страшно", " МНЕ СТРАШНО"},
      {"мне нравится с тобой говорить", " МНЕ НРАВИТСЯ С ТОБОЙ"},
      {"мне нравится, как ты отвечаешь", " МНЕ НРАВИТСЯ"},
      {"мне не нравится, когда кричат", " НЕ НРАВИТСЯ"},
      {"расскажи немного о себе", " О СЕБЕ"},
      {"не очень", " НЕ ОЧЕНЬ"},
      {"ужасно скучно", " СКУЧНО"},
      {"хорошо, спасибо", " ХОРОШО, СПАСИБО"},
      {"спасибо за совет", " СПАСИБО ЗА СОВЕТ"},
      {"спасибо, ты мне очень помог", " СПАСИБ"},
      {"у меня всё хорошо, спасибо", " ХОРОШО, СПАСИБО"},
      {"я поссорился с другом", " Я ПОССОРИЛ"},
      {"мы с ней гуляем каждое утро", " ГУЛЯЕ"},
      {"мне кажется, что меня никто не понимает", " МНЕ КАЖЕТСЯ"},
      {"меня бросила девушка", " МЕНЯ БРОСИЛ"},
  };
  expectAnsweredAsTabled(kCases);
}

// Each phrase holds a word in which a short key sits, or would sit if the base
// had it (named in the comment); it is answered by the key named, or by none.
TEST(StarterBaseTest, ShortKeysInsideLongerWordsDoNotFire) {
  constexpr PhraseCase kCases[] = {
      {"можешь показать дорогу?", " ДОРОГУ "},         // ПОКА, no key: показать
      {"пойдём покататься на лодке", ""},              // ПОКА, no key: покататься
      {"покажи, что ты умеешь", " ЧТО ТЫ УМЕЕШЬ"},     // ПОКА, no key: покажи
      {"я пока не знаю", " ПОКА НЕ "},                 // «пока» meaning «yet» is no goodbye
      {"пока нет", " ПОКА НЕТ"},                       // «пока» meaning «yet» is no goodbye
      {"свирепые тигры", " ТИГР"},                     // ИГР in тигры
      {"мы выиграли матч", " МЫ ВЫИГРАЛИ"},            // ИГР in выиграли
      {"я проиграл", " Я ПРОИГРАЛ"},                   // ИГР in проиграл
      {"у меня новый кошелёк", " КОШЕЛЁК"},            // КОШК, КОШЕК: кошелёк
      {"он ответил не сразу", " НЕ "},                 // ответил
      {"у меня случайно получилось", ""},              // ЧАЙ, no key: случайно
      {"беседа была долгой", ""},                      // ЕДА, no key: беседа
      {"это была победа", ""},                         // ОБЕД in победа
      {"мой паспорт потерялся", " ПАСПОРТ"},           // СПОРТ in паспорт
      {"общественный транспорт", " ТРАНСПОРТ"},        // СПОРТ in транспорт
      {"я считаю, что это правильно", " ПРАВИЛЬНО "},  // ЧИТА in считаю
      {"погоди минутку", " ПОГОДИ"},                   // ПОГОД in погоди
      {"совсем не скучно", " НЕ СКУЧНО"},              // СКУЧН in не скучно
      {"ничего страшного", " НИЧЕГО СТРАШНОГО"},  // СТРАШН in ничего страшного
      {"не переживай", " НЕ ПЕРЕЖИВАЙ"},          // ПЕРЕЖИВА in не переживай
      {"одни неудачи", " НЕУДАЧ"},                // УДАЧИ in неудачи
      {"в холодильнике пусто", " ХОЛОДИЛЬН"},     // ХОЛОД in холодильнике
      {"сегодня прохладно", " ПРОХЛАД"},          // ЛАДНО in прохладно
      {"я болею за Спартак", " Я БОЛЕЮ ЗА "},     // БОЛЕЮ in болею за
      {"не забывай меня", " НЕ "},                // БЫВАЙ in забывай
      {"я готовлюсь к экзамену", " ГОТОВЛЮСЬ К ЭКЗАМЕН"},  // ГОТОВЛЮ in готовлюсь
      {"блины с мёдом", " БЛИНЫ"},                         // БЛИН in блины
      {"характер у него сложный", ""},            // АКТЁР is spelt with Ё: характер
      {"дистанция большая", ""},                  // ТАНЦЫ, ТАНЦУ: дистанция
      {"надо убрать в комнате", " НАДО УБРАТЬ"},  // no БРАТ key: убрать
      {"обратно домой", ""},                // no БРАТ or ДОМ key: обратно домой
      {"это странный вопрос", ""},          // СТРАНЫ: странный
      {"случай был смешной", ""},           // ЧАЙ, no key: случай
      {"я изучаю историю", ""},             // «Я ИЗ »: я изучаю
      {"я извиняюсь", " ИЗВИНЯЮСЬ"},        // «Я ИЗ »: я извиняюсь
      {"ответь мне", ""},                   // ответь
      {"билетов нет", " НЕТ "},             // ЛЕТО in билетов
      {"вдруг пошёл снег", " СНЕГ"},        // no ДРУГ key: вдруг
      {"другой раз", ""},                   // no ДРУГ key: другой
      {"это моя задача", ""},               // УДАЧИ, НА ДАЧ: задача
      {"интересная передача", " ПЕРЕДАЧ"},  // НА ДАЧ: передача
      {"копаюсь в огороде", " В ОГОРОДЕ"},  // ГОРОД in огороде
      {"котлеты с пюре", " КОТЛЕТ"},        // no КОТ key: котлеты
      {"положи в папку", ""},               // ПАП in папку
      {"подсказка не помогла", " НЕ "},     // СКАЗК in подсказка
      {"он спросил дорогу", " ДОРОГУ "},    // no СПРОСИ key: спросил
      {"это нечестно", ""},                 // ЧЕСТНО in нечестно
      {"я регулярно читаю", " ЧИТА"},       // no ГУЛЯ key: регулярно
      {"который час?", "КОТОРЫЙ ЧАС"},      // no КОТ key: который
      {"смотрю в окошко", ""},              // КОШК in окошко
      {"пробежал пять километров", ""},     // no МЕТРО key: километров
      {"я оплачу счёт", ""},                // ПЛАЧ in оплачу
      {"меня осенило", ""},                 // ОСЕН in осенило
      {"небольшая просьба", ""},            // no НЕБО key: небольшая
      {"хочется романтики", " РОМАНТИ"},    // РОМАН in романтики
      {"пошёл в супермаркет", " СУПЕРМАРКЕТ"},  // СУПЕР in супермаркет
      {"я слушаю радио", " Я СЛУШАЮ "},         // no РАД key: радио
      {"надо подготовить отчёт", " ОТЧЁТ "},    // ГОТОВИТЬ in подготовить
      {"мне очень нравится", " НРАВИТСЯ"},      // НЕ ОЧЕНЬ in мне очень
      {"не страшно", " НЕ СТРАШНО"},            // СТРАШН in не страшно
      {"мне понятно", " ПОНЯТНО "},             // НЕ ПОНЯТН in мне понятно
  };
  expectAnsweredAsTabled(kCases);
}

}  // namespace
}  // namespace sobesednik
