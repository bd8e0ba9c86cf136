SELECT 'a:b', "c::d", `e``f` FROM t WHERE x = ::yAND z = :ύπώ
