/*
 * Holds the sample notes, 31 of them in seven categories, as a fixed table in the program. Each
 * entry gives a category, a question that serves as the title, and an answer in a small markup.
 * createSample walks the list in order, passes only the answer through rtfBody and inserts one row
 * per note into notbook.DB, so category and question reach the table as plain text. A changed
 * entry shows up only in samples created afterwards, because createSample refuses to touch tables
 * that exist.
 */
#include "TableTool.h"

namespace tabletool {

// The list is built on the first call, which C++ guarantees to happen once even with several
// threads, and it lives until the program ends, so callers get a reference and need no copy. The
// notbook table declares 30 characters for the category and 100 for the question, but SQLite does
// not enforce such lengths, so new entries have to keep to them here. The category is repeated in
// each entry as free text: a spelling that differs in one letter would be stored as another
// category.
const std::vector<Note>& sampleNotes()
{
    // A newline splits the answer into paragraphs; the last line has none, because it would add an
    // empty paragraph. A line that starts with a hash and a space becomes a heading, in which the
    // other markers are printed as they stand. Elsewhere doubled asterisks, slashes and
    // underscores switch bold, italic and underline on and off. Such a pair cannot be written
    // literally, while a single character, like the asterisk in the query of the LIKE note, stays
    // text. Close a marker within its line, since rtfInline does not reset the style at the end.
    static const std::vector<Note> notes = {
        // Tarih
        {QStringLiteral("Tarih"), QStringLiteral("İstanbul'un fethi (1453)"),
         QStringLiteral(
             "# İstanbul'un fethi\n"
             "**29 Mayıs 1453** günü Fatih Sultan Mehmet'in ordusu 53 gün süren kuşatmanın sonunda şehre girdi.\n"
             "Gemilerin karadan yürütülerek //Haliç'e// indirilmesi kuşatmanın en bilinen olayıdır.\n"
             "Fetih, pek çok tarihçiye göre Orta Çağ'ın sonu sayılır.")},
        {QStringLiteral("Tarih"), QStringLiteral("Malazgirt Savaşı"),
         QStringLiteral("**1071** yılında Sultan Alparslan komutasındaki Selçuklu ordusu, Bizans imparatoru "
                        "Romen Diyojen'i yendi.\n"
                        "Savaşın ardından Anadolu'nun kapıları Türklere açıldı.")},
        {QStringLiteral("Tarih"), QStringLiteral("Cumhuriyetin ilanı"),
         QStringLiteral("Türkiye Cumhuriyeti **29 Ekim 1923** günü ilan edildi; Mustafa Kemal Atatürk ilk "
                        "cumhurbaşkanı seçildi.\n"
                        "Başkent bir süre önce, 13 Ekim 1923'te, //Ankara// olarak belirlenmişti.")},
        {QStringLiteral("Tarih"), QStringLiteral("Harf Devrimi"),
         QStringLiteral("**1 Kasım 1928** tarihli yasayla Latin harflerine dayanan yeni Türk alfabesi kabul edildi.\n"
                        "Alfabede 29 harf vardır: sekiz ünlü, yirmi bir ünsüz.\n"
                        "__Millet mektepleri__ açılarak halka okuma yazma öğretildi.")},
        {QStringLiteral("Tarih"), QStringLiteral("İpek Yolu"),
         QStringLiteral("Çin'den Akdeniz'e uzanan ticaret yollarının bütününe **İpek Yolu** denir.\n"
                        "Yol üzerindeki kervansaraylar tüccarlara konaklama ve güvenlik sağlardı.")},
        // Bilim
        {QStringLiteral("Bilim"), QStringLiteral("Işık hızı"),
         QStringLiteral("Işığın boşluktaki hızı saniyede **299 792 458 metredir**.\n"
                        "Güneş'ten çıkan ışık Dünya'ya yaklaşık //8 dakika 20 saniyede// ulaşır.")},
        {QStringLiteral("Bilim"), QStringLiteral("Fotosentez nasıl olur?"),
         QStringLiteral("# Fotosentez\n"
                        "Bitkiler ışık enerjisini kullanarak **karbondioksit** ve **su**dan şeker üretir; yan ürün "
                        "olarak oksijen açığa çıkar.\n"
                        "Olay yaprak hücrelerindeki //kloroplastlarda// gerçekleşir.")},
        {QStringLiteral("Bilim"), QStringLiteral("Periyodik tablo"),
         QStringLiteral("Elementler atom numaralarına göre sıralanır; aynı sütundaki elementlerin kimyasal "
                        "özellikleri benzerdir.\n"
                        "İlk tabloyu **1869** yılında Dmitri Mendeleyev hazırladı.")},
        {QStringLiteral("Bilim"), QStringLiteral("Suyun kaynama noktası"),
         QStringLiteral("Deniz seviyesinde su **100 °C**'de kaynar.\n"
                        "Yükseklere çıkıldıkça hava basıncı düştüğü için su daha düşük sıcaklıkta kaynar; "
                        "bu yüzden dağda yemek geç pişer.")},
        {QStringLiteral("Bilim"), QStringLiteral("Ay'ın evreleri"),
         QStringLiteral(
             "Ay kendi ışığını üretmez; Güneş'ten aldığı ışığı yansıtır.\n"
             "Yeni ay, ilk dördün, dolunay ve son dördün evreleri yaklaşık **29,5 günde** bir tekrarlanır.")},
        // Coğrafya
        {QStringLiteral("Coğrafya"), QStringLiteral("Türkiye'nin en yüksek dağı: Ağrı Dağı"),
         QStringLiteral("Ağrı Dağı **5137 metre** yüksekliğiyle Türkiye'nin en yüksek noktasıdır.\n"
                        "Sönmüş bir yanardağdır; zirvesi yıl boyu karla örtülüdür.")},
        {QStringLiteral("Coğrafya"), QStringLiteral("Kızılırmak"),
         QStringLiteral("Kızılırmak **1355 km** uzunluğuyla sınırları tamamen Türkiye içinde kalan en uzun "
                        "akarsudur.\n"
                        "Sivas'tan doğar, Bafra yakınlarında //Karadeniz'e// dökülür.")},
        {QStringLiteral("Coğrafya"), QStringLiteral("Boğazlar"),
         QStringLiteral("**İstanbul Boğazı** Karadeniz'i Marmara'ya, **Çanakkale Boğazı** Marmara'yı Ege'ye bağlar.\n"
                        "İki boğaz Asya ile Avrupa'yı birbirinden ayırır.")},
        {QStringLiteral("Coğrafya"), QStringLiteral("Kapadokya"),
         QStringLiteral("Nevşehir çevresindeki **peri bacaları**, volkanik tüflerin yağmur ve rüzgârla "
                        "aşınmasıyla oluştu.\n"
                        "Yeraltı şehirleri ve kaya kiliseleri bölgenin başlıca görülecek yerleridir.")},
        {QStringLiteral("Coğrafya"), QStringLiteral("Van Gölü"),
         QStringLiteral("Van Gölü Türkiye'nin en büyük gölüdür; suyu **sodalı** olduğu için içilemez.\n"
                        "Gölde yalnızca //inci kefali// yaşayabilir.")},
        // Edebiyat
        {QStringLiteral("Edebiyat"), QStringLiteral("Yunus Emre"),
         QStringLiteral("13. yüzyılda yaşamış halk ozanı ve mutasavvıftır.\n"
                        "//\"Sevelim sevilelim, bu dünya kimseye kalmaz.\"//\n"
                        "Şiirlerinde sade bir **Anadolu Türkçesi** kullanmıştır.")},
        {QStringLiteral("Edebiyat"), QStringLiteral("Dede Korkut Hikâyeleri"),
         QStringLiteral("Oğuz Türklerinin destansı hikâyelerinden oluşan kitaptır; on iki hikâye içerir.\n"
                        "En bilinenleri: **Deli Dumrul**, **Bamsı Beyrek** ve **Tepegöz**.")},
        {QStringLiteral("Edebiyat"), QStringLiteral("Nazım Hikmet"),
         QStringLiteral("Serbest ölçüyü Türk şiirine getiren şairlerden biridir (1902-1963).\n"
                        "Başlıca eserleri: //Memleketimden İnsan Manzaraları//, //Kuvâyi Milliye Destanı//.")},
        {QStringLiteral("Edebiyat"), QStringLiteral("Sait Faik Abasıyanık"),
         QStringLiteral("Türk öykücülüğünün ustalarındandır; Burgazada'da yaşadı.\n"
                        "**Semaver** ve **Sarnıç** ilk öykü kitaplarıdır.")},
        {QStringLiteral("Edebiyat"), QStringLiteral("Aruz ve hece ölçüsü"),
         QStringLiteral("**Aruz**, hecelerin uzunluk ve kısalığına dayanır; Divan şiirinde kullanıldı.\n"
                        "**Hece ölçüsü**, dizelerdeki hece sayısının eşitliğine dayanır; halk şiirinin ölçüsüdür.")},
        // Sağlık
        {QStringLiteral("Sağlık"), QStringLiteral("Günde ne kadar su içmeli?"),
         QStringLiteral("Yetişkinler için genel öneri günde **2-2,5 litre** sıvıdır.\n"
                        "Sıcak havada ve spor yaparken ihtiyaç artar; __susamayı beklemeden__ su içilmelidir.")},
        {QStringLiteral("Sağlık"), QStringLiteral("Uyku düzeni"),
         QStringLiteral(
             "Yetişkinlerin çoğu gecede **7-9 saat** uykuya ihtiyaç duyar.\n"
             "Her gün aynı saatte yatıp kalkmak ve yatmadan önce ekranlardan uzak durmak uykuyu iyileştirir.")},
        {QStringLiteral("Sağlık"), QStringLiteral("İlk yardımda ABC kuralı"),
         QStringLiteral("# ABC\n"
                        "**A**: hava yolunun açılması, **B**: solunumun kontrolü, **C**: dolaşımın kontrolü.\n"
                        "Önce //112// aranır, sonra yaralıya dokunulur.")},
        {QStringLiteral("Sağlık"), QStringLiteral("Yürüyüşün yararları"),
         QStringLiteral("Günde **30 dakika** tempolu yürüyüş kalp sağlığını korur, kan şekerini dengeler.\n"
                        "Eklemleri yormayan, her yaşa uygun bir egzersizdir.")},
        // Bilgisayar
        {QStringLiteral("Bilgisayar"), QStringLiteral("SQL'de LIKE ile arama"),
         QStringLiteral("**LIKE** işleci bir metni kalıba göre arar: //%// herhangi bir dizi, //_// tek bir karakter "
                        "yerine geçer.\n"
                        "Örnek: select * from notbook where Question like '%tarih%'")},
        {QStringLiteral("Bilgisayar"), QStringLiteral("Güçlü parola nasıl seçilir?"),
         QStringLiteral(
             "Parola en az **12 karakter** olmalı, birkaç rastgele sözcükten oluşabilir.\n"
             "Aynı parolayı birden çok yerde __kullanmayın__; bir parola yöneticisi işinizi kolaylaştırır.")},
        {QStringLiteral("Bilgisayar"), QStringLiteral("Yedek almanın 3-2-1 kuralı"),
         QStringLiteral("Verinin **3** kopyası, **2** farklı ortamda ve **1** kopyası başka bir yerde bulunmalıdır.\n"
                        "Yedeğin geri yüklenip yüklenemediği ara ara denenmelidir.")},
        {QStringLiteral("Bilgisayar"), QStringLiteral("Klavye kısayolları"),
         QStringLiteral("**Ctrl+C** kopyalar, **Ctrl+X** keser, **Ctrl+V** yapıştırır, **Ctrl+Z** geri alır.\n"
                        "Türkçe Q klavyede //ı// ve //i// harfleri ayrı tuşlardadır.")},
        // Mutfak
        {QStringLiteral("Mutfak"), QStringLiteral("Mercimek çorbası"),
         QStringLiteral(
             "# Malzemeler\n"
             "1 su bardağı kırmızı mercimek, 1 soğan, 1 havuç, 1 yemek kaşığı un, tereyağı, 6 su bardağı su.\n"
             "# Yapılışı\n"
             "Soğan ve havuç tereyağında kavrulur, un eklenir; mercimek ve su konup **yarım saat** "
             "pişirilir, sonra ezilir.\n"
             "//Limon ve pul biberle// servis edilir.")},
        {QStringLiteral("Mutfak"), QStringLiteral("Türk kahvesi pişirmek"),
         QStringLiteral("Bir fincan için **1 tatlı kaşığı** kahve ve bir fincan soğuk su cezveye konur.\n"
                        "Kısık ateşte köpürene dek pişirilir; köpük fincanlara paylaştırılır.\n"
                        "Yanında bir bardak su ile ikram edilir.")},
        {QStringLiteral("Mutfak"), QStringLiteral("Çılbır"),
         QStringLiteral("Sarımsaklı yoğurdun üzerine **haşlanmış yumurta** konur, üstüne pul biberli tereyağı "
                        "gezdirilir.\n"
                        "Kahvaltıda sıcak ekmekle yenir.")},
    };
    // As an example of what rtfBody makes of an entry, 1071 in doubled asterisks followed by "
    // yılında" becomes "\b 1071\b0  y\'fdl\'fdnda". The first space after \b0 only ends the
    // control word and the second is printed, so spaces around markers survive. Turkish letters
    // can be typed directly, because rtfEscape replaces them: ı is 0xFD in code page 1254.
    // Adjacent literals are joined with nothing between them, so a sentence broken over two source
    // lines needs its space inside one of the literals, or two words run together.
    return notes;
}

} // namespace tabletool
