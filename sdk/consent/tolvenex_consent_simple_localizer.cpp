#include "sdk/consent/tolvenex_consent_simple_localizer.h"

#include "engine/application/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "foundation/localisation/unicode_text.h"

namespace Tolvenex {

const std::map<engine::SystemLanguage, TolvenexConsentSimpleLocalizer::Texts>&
TolvenexConsentSimpleLocalizer::localizations() {
  using L = engine::SystemLanguage;
  static const std::map<L, Texts> kTable = {
      {L::French,
       {"Le consentement avis",
        "Si vous voulez voir des annonces personnalisées dans ce jeu, s'il vous plaît permettre à "
        "nos partenaires pour collecter des données sur votre appareil.",
        "Consultez <color=#3284FF>Politique de confidentialité</color> pour en savoir qui sont nos "
        "partenaires publicitaires et les données qu'ils recueillent.",
        "Autoriser", "Nier", "Appuyez sur pour Deny", "Politique de confidentialité",
        "S'il vous plaît lire et accepter notre <color=#3284FF>politique de "
        "confidentialité</color>.",
        "J'accepte"}},
      {L::Polish,
       {"Informacja o zgodzie",
        "Jeśli chcesz widzieć w tej grze spersonalizowane reklamy, pozwól naszym partnerom "
        "zbierać dane z Twojego urządzenia.",
        "Przeczytaj <color=#3284FF>Politykę prywatności</color>, aby dowiedzieć się, kim są nasi "
        "partnerzy reklamowi i jakie dane zbierają.",
        "Zezwól", "Odmów", "Dotknij, aby odmówić", "Polityka prywatności",
        "Przeczytaj i zaakceptuj naszą <color=#3284FF>politykę prywatności</color>.", "Akceptuję"}},
      {L::German,
       {"Einwilligungshinweis",
        "Wenn du in diesem Spiel personalisierte Werbung sehen möchtest, erlaube unseren "
        "Partnern bitte, Daten auf deinem Gerät zu erfassen.",
        "In der <color=#3284FF>Datenschutzerklärung</color> erfährst du, wer unsere "
        "Werbepartner sind und welche Daten sie erfassen.",
        "Erlauben", "Ablehnen", "Tippen zum Ablehnen", "Datenschutzerklärung",
        "Bitte lies und akzeptiere unsere <color=#3284FF>Datenschutzerklärung</color>.",
        "Ich stimme zu"}},
      {L::Spanish,
       {"Aviso de consentimiento",
        "Si quieres ver anuncios personalizados en este juego, permite que nuestros socios "
        "recojan datos de tu dispositivo.",
        "Consulta la <color=#3284FF>Política de privacidad</color> para saber quiénes son "
        "nuestros socios publicitarios y qué datos recogen.",
        "Permitir", "Denegar", "Toca para denegar", "Política de privacidad",
        "Lee y acepta nuestra <color=#3284FF>política de privacidad</color>.", "Acepto"}},
      {L::Italian,
       {"Avviso di consenso",
        "Se vuoi vedere annunci personalizzati in questo gioco, consenti ai nostri partner di "
        "raccogliere dati sul tuo dispositivo.",
        "Consulta l'<color=#3284FF>Informativa sulla privacy</color> per sapere chi sono i "
        "nostri partner pubblicitari e quali dati raccolgono.",
        "Consenti", "Nega", "Tocca per negare", "Informativa sulla privacy",
        "Leggi e accetta la nostra <color=#3284FF>informativa sulla privacy</color>.", "Accetto"}},
      {L::Portuguese,
       {"Aviso de consentimento",
        "Se quiser ver anúncios personalizados neste jogo, permita que os nossos parceiros "
        "recolham dados do seu dispositivo.",
        "Consulte a <color=#3284FF>Política de privacidade</color> para saber quem são os "
        "nossos parceiros de publicidade e que dados recolhem.",
        "Permitir", "Recusar", "Toque para recusar", "Política de privacidade",
        "Leia e aceite a nossa <color=#3284FF>política de privacidade</color>.", "Aceito"}},
      {L::Romanian,
       {"Notificare de consimțământ",
        "Dacă vrei să vezi reclame personalizate în acest joc, permite partenerilor noștri să "
        "colecteze date de pe dispozitivul tău.",
        "Citește <color=#3284FF>Politica de confidențialitate</color> ca să afli cine sunt "
        "partenerii noștri de publicitate și ce date colectează.",
        "Permite", "Refuză", "Atinge pentru a refuza", "Politica de confidențialitate",
        "Te rugăm să citești și să accepți <color=#3284FF>politica de "
        "confidențialitate</color>.",
        "Accept"}},
      {L::Hungarian,
       {"Hozzájárulási nyilatkozat",
        "Ha személyre szabott hirdetéseket szeretnél látni ebben a játékban, engedd meg "
        "partnereinknek, hogy adatokat gyűjtsenek az eszközödről.",
        "Az <color=#3284FF>Adatvédelmi irányelvekben</color> megtudhatod, kik a hirdetési "
        "partnereink, és milyen adatokat gyűjtenek.",
        "Engedélyezem", "Elutasítom", "Koppints az elutasításhoz", "Adatvédelmi irányelvek",
        "Kérjük, olvasd el és fogadd el <color=#3284FF>adatvédelmi irányelveinket</color>.",
        "Elfogadom"}},
      {L::Czech,
       {"Oznámení o souhlasu",
        "Pokud chcete v této hře vidět personalizované reklamy, povolte prosím našim partnerům "
        "shromažďovat data z vašeho zařízení.",
        "V <color=#3284FF>Zásadách ochrany osobních údajů</color> zjistíte, kdo jsou naši "
        "reklamní partneři a jaká data shromažďují.",
        "Povolit", "Odmítnout", "Klepnutím odmítnete", "Zásady ochrany osobních údajů",
        "Přečtěte si prosím a přijměte naše <color=#3284FF>zásady ochrany osobních "
        "údajů</color>.",
        "Souhlasím"}},
      {L::Dutch,
       {"Toestemmingsmelding",
        "Als je in deze game gepersonaliseerde advertenties wilt zien, sta onze partners dan "
        "toe gegevens op je apparaat te verzamelen.",
        "Lees het <color=#3284FF>Privacybeleid</color> om te zien wie onze advertentiepartners "
        "zijn en welke gegevens ze verzamelen.",
        "Toestaan", "Weigeren", "Tik om te weigeren", "Privacybeleid",
        "Lees en accepteer ons <color=#3284FF>privacybeleid</color>.", "Ik ga akkoord"}},
      {L::Danish,
       {"Meddelelse om samtykke",
        "Hvis du vil se personlige annoncer i dette spil, så tillad vores partnere at indsamle "
        "data på din enhed.",
        "Læs <color=#3284FF>Privatlivspolitikken</color> for at se, hvem vores "
        "annoncepartnere er, og hvilke data de indsamler.",
        "Tillad", "Afvis", "Tryk for at afvise", "Privatlivspolitik",
        "Læs og accepter vores <color=#3284FF>privatlivspolitik</color>.", "Jeg accepterer"}},
      {L::Swedish,
       {"Meddelande om samtycke",
        "Om du vill se personanpassade annonser i det här spelet, låt våra partner samla in "
        "data på din enhet.",
        "Läs <color=#3284FF>Integritetspolicyn</color> för att se vilka våra annonspartner är "
        "och vilka data de samlar in.",
        "Tillåt", "Neka", "Tryck för att neka", "Integritetspolicy",
        "Läs och godkänn vår <color=#3284FF>integritetspolicy</color>.", "Jag godkänner"}},
  };
  return kTable;
}

void TolvenexConsentSimpleLocalizer::OnEnable() {
  const auto& table = localizations();
  const auto row = table.find(engine::Application::Instance().SystemLanguage());
  const auto index = static_cast<size_t>(id);
  if (row == table.end() || index >= row->second.size()) return;
  engine::ui::Text* text = gameObject().GetComponent<engine::ui::Text>();
  if (!text) return;
  const std::string translated = row->second[index];
  text->SetText(Uppercase ? Common::UnicodeText::ToUpper(translated) : translated);
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::TolvenexConsentSimpleLocalizer,
                     "Tolvenex.TolvenexConsentSimpleLocalizer")
