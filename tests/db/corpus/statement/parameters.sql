SELECT * FROM notbook
WHERE konu = :konu AND tarih > :tarih
